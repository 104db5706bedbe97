// The base of every game script. The engine calls onEnable each time the script's
// object becomes active, start once, update(dt) every frame while active, and onFocus
// when the application gains or loses focus (and once right after start).
#pragma once

#include "platform/engine/Routine.h"

namespace qm {

class Engine;
class SceneObject;
class Random;

class Script {
public:
    virtual ~Script() = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    bool started() const { return started_; }

    // Runs the routine's first step now, owned by this script's object; on an inactive
    // object the routine is dropped unstarted.
    void startRoutine(Routine routine);
    void stopAllRoutines();

protected:
    friend class Engine;
    friend class SceneObject;

    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update(float dt) { (void)dt; }
    virtual void onFocus(bool hasFocus) { (void)hasFocus; }

    Random& random() const;
    // The current logical time: the running routine's, else the frame's.
    double now() const;

private:
    SceneObject* object_ = nullptr;
    bool enabled_ = false;  // has heard onEnable since it last became active
    bool started_ = false;
    bool startPending_ = false;
};

}  // namespace qm
