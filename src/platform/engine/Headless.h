// The headless driver that tests and the scenario runner use: steps frames at a fixed
// dt (frame k at exactly k * dt of focused time), taps objects by path, moves the
// pointer, changes focus, and records what played and which scenes were loaded.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

class HeadlessDriver : public AudioObserver {
public:
    explicit HeadlessDriver(Engine& engine, double dt = 1.0 / 60.0);
    ~HeadlessDriver() override;

    Engine& engine() { return engine_; }
    double dt() const { return dt_; }

    // Loads a scene at once (outside any frame).
    bool start(std::string_view scene);

    // One frame at the next frame time; returns whether game time passed.
    bool step();
    void step(int frames);
    // Steps every frame whose time is at most now + seconds (game time).
    void advance(double seconds);
    // Steps every frame whose time is at most `time`.
    void runUntil(double time);
    // The game time of the last frame played, and of the next one.
    double time() const { return engine_.time(); }
    double nextFrameTime() const { return static_cast<double>(focusedFrames_) * dt_; }

    // Taps the centre of the object at `path` now, if it is active; returns the object
    // that received the tap (the topmost one there that takes taps), or nullptr.
    SceneObject* tap(std::string_view path);
    SceneObject* find(std::string_view path) const;
    void pointerDown(Vec2 screen) { engine_.queuePointerDown(screen); }
    void pointerMove(Vec2 screen) { engine_.queuePointerMove(screen); }
    void pointerUp(Vec2 screen) { engine_.queuePointerUp(screen); }
    void setFocus(bool hasFocus) { engine_.queueFocus(hasFocus); }

    // What played (every request, heard or not) and which scenes started, in order.
    const std::vector<PlayRecord>& plays() const { return plays_; }
    std::vector<PlayRecord> playsOf(std::string_view clip) const;
    void clearPlays() { plays_.clear(); }
    const std::vector<std::string>& loadedScenes() const { return scenes_; }

    void onPlay(const PlayRecord& record) override;

private:
    Engine& engine_;
    double dt_;
    std::uint64_t focusedFrames_ = 0;
    std::vector<PlayRecord> plays_;
    std::vector<std::string> scenes_;
};

}  // namespace qm
