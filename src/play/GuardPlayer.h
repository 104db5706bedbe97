// The guard: a careful player with fixed habits. It flashes each doorway's light in turn
// and shuts the door on whoever stands lit in it, opens doors again once the doorway is
// empty, watches Garry's pantry and Polly's stage through the monitor from time to time,
// shuts the right door when it hears Polly run, and recharges whenever it can.
#pragma once

#include <cstdint>
#include <vector>

#include "play/Player.h"

namespace qm::play {

struct GuardTimings {
    double lookEvery = 1.6;     // between two light flashes (sides alternate)
    double lookFor = 0.35;      // how long a flash stays on
    double recheckAfter = 4.0;  // a shut door is looked at again after this long
    double pollyHold = 5.0;     // the right door stays shut this long after Polly's run
    double watchEvery = 14.0;   // between two looks at the cameras
    double watchFor = 0.9;      // on each of 3-A and 1-B
};

class GuardPlayer : public Player {
public:
    explicit GuardPlayer(GuardTimings timings = {}) : t_(timings) {}
    void beforeFrame(Engine& engine, double now, std::span<const PlayRecord> heard) override;

private:
    enum class Side { Left, Right };
    struct Door {
        bool shut = false;
        double recheckAt = 0;
    };
    // What it keeps an eye on, found by path when the scene starts and again only when
    // objects are added to it, so that a frame reads pointers and allocates nothing.
    // Each is null where the scene has no such object.
    struct Sight {
        const SceneObject* root = nullptr;
        std::uint64_t structure = 0;
        SceneObject* doorButton[2] = {};
        SceneObject* lightButton[2] = {};
        SceneObject* door[2] = {};
        SceneObject* dark[2] = {};
        std::vector<SceneObject*> inDoorway[2];  // the birds as they stand in each doorway
        SceneObject* garryAtPantry = nullptr;
        SceneObject* camMenu = nullptr;
        SceneObject* doorButtons = nullptr;
        SceneObject* charge = nullptr;
        SceneObject* watchedCams[2] = {};  // 3-A, then 1-B
        SceneObject* monitorButton = nullptr;
    };

    void look(Engine& engine);
    // Taps `target` (found at `path`), then looks again.
    void press(Engine& engine, SceneObject* target, const char* path);
    bool doorClosed(Side side) const;
    bool someoneInDoorway(Side side) const;
    void setDoor(Engine& engine, Side side, bool closed);
    void setLight(Engine& engine, Side side, bool on);
    void watchCameras(Engine& engine, double now);

    GuardTimings t_;
    Sight sight_;
    Door doors_[2];
    Side nextLook_ = Side::Left;
    double nextLookAt_ = 0.5;
    double lightOffAt_ = -1;
    Side litSide_ = Side::Left;
    double pollyUntil_ = -1;
    double nextWatchAt_ = 8;
    int watchStage_ = 0;  // 0 not watching; 1 on 3-A; 2 on 1-B
    double watchStageEnd_ = 0;
};

}  // namespace qm::play
