#include "play/GuardPlayer.h"

#include <string>

#include "enemies/Birds.h"
#include "platform/engine/SceneObject.h"

namespace qm::play {

namespace {

const char* doorButton(bool left) {
    return left ? "Office/doorButtons/LeftDoorButton" : "Office/doorButtons/RightDoorButton";
}
const char* lightButton(bool left) {
    return left ? "Office/doorButtons/LeftLightButton" : "Office/doorButtons/RightLightButton";
}

}  // namespace

bool GuardPlayer::doorClosed(Engine& engine, Side side) const {
    // What the door looks like: its animation follows "isOpen".
    SceneObject* door = engine.root()->find(side == Side::Left ? "Office/LeftDoor" : "Office/RightDoor");
    return door && door->animator() && !door->animator()->getBool("isOpen");
}

bool GuardPlayer::someoneInDoorway(Engine& engine, Side side) const {
    // Only a lit doorway shows who stands in it.
    if (isActive(engine, side == Side::Left ? "enemies/leftDark" : "enemies/rightDark")) return false;
    // The birds who can stand in that doorway; the pantry window is not a doorway.
    const std::string door = side == Side::Left ? "Left Door" : "Right Door";
    for (const Bird& bird : birds()) {
        if (bird.isDoorRoom(door) && isActive(engine, "enemies/" + bird.name + " " + door)) return true;
    }
    return false;
}

void GuardPlayer::setDoor(Engine& engine, Side side, bool closed) {
    if (doorClosed(engine, side) != closed) tap(engine, doorButton(side == Side::Left));
}

void GuardPlayer::setLight(Engine& engine, Side side, bool on) {
    tap(engine, lightButton(side == Side::Left));
    if (on) {
        litSide_ = side;
    } else {
        lightOffAt_ = -1;
    }
}

void GuardPlayer::watchCameras(Engine& engine, double now) {
    if (now < watchStageEnd_) return;
    if (watchStage_ == 1) {
        tap(engine, "camMenu/Map/3-A");
        watchStage_ = 2;
        watchStageEnd_ = now + t_.watchFor;
    } else if (watchStage_ == 2) {
        tap(engine, "camMenu/Map/1-B");
        watchStage_ = 3;
        watchStageEnd_ = now + t_.watchFor;
    } else {
        tap(engine, "computer/MonitorButton");
        watchStage_ = 0;
        nextWatchAt_ = now + t_.watchEvery;
    }
}

void GuardPlayer::beforeFrame(Engine& engine, double now, std::span<const PlayRecord> heard) {
    if (!engine.root()) return;
    for (const PlayRecord& r : heard) {
        if (r.heard && r.clip == "audio/enemy voice/polly run") pollyUntil_ = now + 3.5 + t_.pollyHold;
    }
    if (watchStage_ > 0) {
        if (!isActive(engine, "camMenu")) {
            watchStage_ = 0;  // the monitor was closed for us (blackout, attack)
        } else {
            watchCameras(engine, now);
            return;
        }
    }
    // The buttons are gone at the blackout and when the night ends: nothing more to do.
    if (!isActive(engine, "Office/doorButtons")) return;

    if (SceneObject* charge = engine.root()->find("HUD/ChargeButton");
        charge && charge->activeInHierarchy() && charge->button() && charge->button()->interactable) {
        tap(engine, "HUD/ChargeButton");
    }

    // Polly is on her way or Garry stands at the pantry window: shut those doors now.
    if (now < pollyUntil_) {
        setDoor(engine, Side::Right, true);
        doors_[1].shut = true;
        doors_[1].recheckAt = pollyUntil_;
    }
    if (isActive(engine, "enemies/Garry 3-A")) {
        setDoor(engine, Side::Left, true);
        doors_[0].shut = true;
        doors_[0].recheckAt = now + t_.recheckAfter;
    }

    if (lightOffAt_ >= 0) {
        const int i = litSide_ == Side::Left ? 0 : 1;
        if (someoneInDoorway(engine, litSide_)) {
            setDoor(engine, litSide_, true);
            doors_[i].shut = true;
            doors_[i].recheckAt = now + t_.recheckAfter;
            setLight(engine, litSide_, false);
        } else if (now >= lightOffAt_) {
            const bool held = (litSide_ == Side::Right && now < pollyUntil_) ||
                              (litSide_ == Side::Left && isActive(engine, "enemies/Garry 3-A"));
            if (doors_[i].shut && now >= doors_[i].recheckAt && !held) {
                setDoor(engine, litSide_, false);  // the doorway is empty: save the energy
                doors_[i].shut = false;
            }
            setLight(engine, litSide_, false);
        }
        return;
    }

    if (now >= nextWatchAt_) {
        tap(engine, "computer/MonitorButton");
        watchStage_ = 1;
        watchStageEnd_ = now;
        return;
    }

    if (now >= nextLookAt_) {
        // A shut door due for a look goes first; otherwise the sides take turns.
        Side side = nextLook_;
        for (int i = 0; i < 2; ++i) {
            if (doors_[i].shut && now >= doors_[i].recheckAt) side = i == 0 ? Side::Left : Side::Right;
        }
        nextLook_ = side == Side::Left ? Side::Right : Side::Left;
        setLight(engine, side, true);
        lightOffAt_ = now + t_.lookFor;
        nextLookAt_ = now + t_.lookEvery;
    }
}

}  // namespace qm::play
