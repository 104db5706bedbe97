/*
 * Plays the guard one frame at a time by tapping on-screen buttons, judging from what the scene
 * shows and which clips were heard. beforeFrame works by priority: a camera watch in progress,
 * then recharging, the urgent doors, the lit doorway, and last a new watch or a new flash. look
 * keeps the scene pointers current, and press, which makes every tap, calls it again afterwards. A
 * flash or a watch spans several calls, so doors_ and the light and watch fields carry the plan
 * between frames.
 */
#include "play/GuardPlayer.h"

#include <string>

#include "enemies/Birds.h"
#include "platform/engine/SceneObject.h"

namespace qm::play {

namespace {

// Pairs run left then right, matching index() and doors_; only kWatchedCam goes by watch stage
// instead, 3-A before 1-B.
constexpr const char* kDoorButton[2] = {"Office/doorButtons/LeftDoorButton", "Office/doorButtons/RightDoorButton"};
constexpr const char* kLightButton[2] = {"Office/doorButtons/LeftLightButton", "Office/doorButtons/RightLightButton"};
constexpr const char* kDoor[2] = {"Office/LeftDoor", "Office/RightDoor"};
constexpr const char* kDark[2] = {"enemies/leftDark", "enemies/rightDark"};
constexpr const char* kDoorway[2] = {"Left Door", "Right Door"};
constexpr const char* kWatchedCam[2] = {"camMenu/Map/3-A", "camMenu/Map/1-B"};
constexpr const char* kMonitorButton = "computer/MonitorButton";
constexpr const char* kChargeButton = "HUD/ChargeButton";

int index(bool left) { return left ? 0 : 1; }

bool shown(const SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

void GuardPlayer::look(Engine& engine) {
    SceneObject* root = engine.root();
    // Both must match before the old pointers are reused: another root is another scene, and a
    // changed structure version means a path that gave null may now lead to an object.
    if (sight_.root == root && sight_.structure == engine.structureVersion()) return;
    sight_.root = root;
    sight_.structure = engine.structureVersion();
    for (int i = 0; i < 2; ++i) {
        sight_.doorButton[i] = root->find(kDoorButton[i]);
        sight_.lightButton[i] = root->find(kLightButton[i]);
        sight_.door[i] = root->find(kDoor[i]);
        sight_.dark[i] = root->find(kDark[i]);
        sight_.watchedCams[i] = root->find(kWatchedCam[i]);
        // The birds who can stand in that doorway; the pantry window is not a doorway.
        sight_.inDoorway[i].clear();
        // Birds with no object for this doorway are left out, so someoneInDoorway can follow each
        // pointer without a null check.
        for (const Bird& bird : birds()) {
            if (!bird.isDoorRoom(kDoorway[i])) continue;
            if (SceneObject* o = root->find("enemies/" + bird.name + " " + kDoorway[i]))
                sight_.inDoorway[i].push_back(o);
        }
    }
    sight_.garryAtPantry = root->find("enemies/Garry 3-A");
    sight_.camMenu = root->find("camMenu");
    sight_.doorButtons = root->find("Office/doorButtons");
    sight_.charge = root->find(kChargeButton);
    sight_.monitorButton = root->find(kMonitorButton);
}

void GuardPlayer::press(Engine& engine, SceneObject* target, const char* path) {
    tap(engine, target, path);
    // What the tap did may have added to the scene.
    look(engine);
}

bool GuardPlayer::doorClosed(Side side) const {
    // What the door looks like: its animation follows "isOpen".
    static const std::string kIsOpen = "isOpen";
    const SceneObject* door = sight_.door[index(side == Side::Left)];
    // A missing door or animator counts as open.
    return door && door->animator() && !door->animator()->getBool(kIsOpen);
}

bool GuardPlayer::someoneInDoorway(Side side) const {
    const int i = index(side == Side::Left);
    // Only a lit doorway shows who stands in it.
    if (shown(sight_.dark[i])) return false;
    for (const SceneObject* bird : sight_.inDoorway[i]) {
        if (bird->activeInHierarchy()) return true;
    }
    return false;
}

void GuardPlayer::setDoor(Engine& engine, Side side, bool closed) {
    const int i = index(side == Side::Left);
    // One button both opens and shuts, so it is tapped only when the door's look differs from what
    // is wanted. This lets beforeFrame repeat the call on every frame of a threat.
    if (doorClosed(side) != closed) press(engine, sight_.doorButton[i], kDoorButton[i]);
}

// Taps the same button for on and off without reading the light's state, so calls must alternate.
// Switching on records only the side; the caller then sets lightOffAt_, where -1 means no flash is
// running.
void GuardPlayer::setLight(Engine& engine, Side side, bool on) {
    const int i = index(side == Side::Left);
    press(engine, sight_.lightButton[i], kLightButton[i]);
    if (on) {
        litSide_ = side;
    } else {
        lightOffAt_ = -1;
    }
}

// Stages 1 and 2 tap a camera and move on; stage 3 closes the monitor. With the default timings, a
// watch opened at 8.0 shows 3-A from the next frame, 1-B about 0.9 s later, closes after another
// 0.9 s, and the next one is due 14 s after closing.
void GuardPlayer::watchCameras(Engine& engine, double now) {
    if (now < watchStageEnd_) return;
    if (watchStage_ == 1 || watchStage_ == 2) {
        const int cam = watchStage_ - 1;
        press(engine, sight_.watchedCams[cam], kWatchedCam[cam]);
        watchStage_ += 1;
        watchStageEnd_ = now + t_.watchFor;
    } else {
        press(engine, sight_.monitorButton, kMonitorButton);
        watchStage_ = 0;
        nextWatchAt_ = now + t_.watchEvery;
    }
}

void GuardPlayer::beforeFrame(Engine& engine, double now, std::span<const PlayRecord> heard) {
    if (!engine.root()) return;
    look(engine);
    for (const PlayRecord& r : heard) {
        // Noted before the watch branch can return, so a run heard while the cameras are up still
        // counts. Heard at 20.0 with the default hold, it lasts until 28.5.
        if (r.heard && r.clip == "audio/enemy voice/polly run") pollyUntil_ = now + 3.5 + t_.pollyHold;
    }
    if (watchStage_ > 0) {
        if (!shown(sight_.camMenu)) {
            watchStage_ = 0;  // the monitor was closed for us (blackout, attack)
        } else {
            watchCameras(engine, now);
            return;
        }
    }
    // The buttons are gone at the blackout and when the night ends: nothing more to do.
    if (!shown(sight_.doorButtons)) return;

    if (SceneObject* charge = sight_.charge; shown(charge) && charge->button() && charge->button()->interactable) {
        press(engine, charge, kChargeButton);
    }

    // Polly is on her way or Garry stands at the pantry window: shut those doors now.
    if (now < pollyUntil_) {
        setDoor(engine, Side::Right, true);
        doors_[1].shut = true;
        doors_[1].recheckAt = pollyUntil_;
    }
    if (shown(sight_.garryAtPantry)) {
        setDoor(engine, Side::Left, true);
        doors_[0].shut = true;
        // Moves forward on each frame Garry is shown here, so the wait counts from the last
        // sighting.
        doors_[0].recheckAt = now + t_.recheckAfter;
    }

    // While a flash runs nothing below starts. A bird ends it at once, with the door shut first;
    // an empty doorway stays lit until lightOffAt_.
    if (lightOffAt_ >= 0) {
        const int i = litSide_ == Side::Left ? 0 : 1;
        if (someoneInDoorway(litSide_)) {
            setDoor(engine, litSide_, true);
            doors_[i].shut = true;
            doors_[i].recheckAt = now + t_.recheckAfter;
            setLight(engine, litSide_, false);
        } else if (now >= lightOffAt_) {
            // An empty doorway alone does not open the door: its recheck time must have come and
            // neither Polly nor Garry may hold it. Shut for a bird at 10.0, it can open from 14.0.
            const bool held = (litSide_ == Side::Right && now < pollyUntil_) ||
                              (litSide_ == Side::Left && shown(sight_.garryAtPantry));
            if (doors_[i].shut && now >= doors_[i].recheckAt && !held) {
                setDoor(engine, litSide_, false);  // the doorway is empty: save the energy
                doors_[i].shut = false;
            }
            setLight(engine, litSide_, false);
        }
        return;
    }

    if (now >= nextWatchAt_) {
        press(engine, sight_.monitorButton, kMonitorButton);
        watchStage_ = 1;
        // Already due, so the next frame picks the first camera without waiting, provided camMenu
        // is shown by then.
        watchStageEnd_ = now;
        return;
    }

    if (now >= nextLookAt_) {
        // A shut door due for a look goes first; otherwise the sides take turns.
        Side side = nextLook_;
        for (int i = 0; i < 2; ++i) {
            // When both doors are due the right one wins, being tested last; the left then gets
            // the next turn.
            if (doors_[i].shut && now >= doors_[i].recheckAt) side = i == 0 ? Side::Left : Side::Right;
        }
        nextLook_ = side == Side::Left ? Side::Right : Side::Left;
        setLight(engine, side, true);
        lightOffAt_ = now + t_.lookFor;
        nextLookAt_ = now + t_.lookEvery;
    }
}

}  // namespace qm::play
