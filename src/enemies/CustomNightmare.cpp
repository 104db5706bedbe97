#include "enemies/CustomNightmare.h"

#include <cmath>
#include <limits>

#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "settings/SettingsKeys.h"

namespace qm {

namespace {

constexpr Range kFirstWait{20, 25};
constexpr Range kRoomWait{30, 35};
constexpr Range kPollyStep{24, 26};
// The waits at a door keep their length whatever the difficulty.
constexpr Range kBertDoor{7, 8};
constexpr Range kRonaldDoor{7, 8};
constexpr Range kGarryDoor{8, 10};

// A wait divided by the difficulty modifier; with m = 0 the bird never acts again.
float scaled(float seconds, float m) { return m > 0 ? seconds / m : std::numeric_limits<float>::infinity(); }

}  // namespace

float CustomNightmare::clampDifficult(float stored) {
    // Mended: a hand-edited or old store can hold any real. Below 0, or not a number,
    // the root is NaN and the bird would act every frame; above 20 it is faster than the
    // panel allows. Not a number counts as 0, which keeps the bird in its first room.
    if (std::isnan(stored)) return kMinDifficult;
    if (stored < kMinDifficult) return kMinDifficult;
    if (stored > kMaxDifficult) return kMaxDifficult;
    return stored;
}

bool CustomNightmare::isHere(std::string_view key) const {
    const SettingsStore* store = engine().services().store;
    return (store ? store->getInt(key, keys::kHereDefault) : keys::kHereDefault) == 1;
}

float CustomNightmare::readDifficult(std::string_view key) const {
    const SettingsStore* store = engine().services().store;
    return clampDifficult(store ? store->getFloat(key, keys::kDifficultDefault) : keys::kDifficultDefault);
}

void CustomNightmare::start() {
    NightController::start();
    if (toys) toys->setVisible(isHere(keys::kToysHere));
    takePart(birdNamed("Bert"), BertDifficult, &CustomNightmare::bertUpdate);
    takePart(birdNamed("Ronald"), RonaldDifficult, &CustomNightmare::ronaldUpdate);
    takePart(birdNamed("Polly"), PollyDifficult, &CustomNightmare::pollyUpdate);
    takePart(birdNamed("Garry"), GarryDifficult, &CustomNightmare::garryUpdate);
}

void CustomNightmare::takePart(const Bird& bird, float& difficult, Routine (CustomNightmare::*update)()) {
    std::string& position = positionOf(bird);
    if (!isHere(bird.hereKey)) {
        position.clear();  // nowhere: no camera shows it and it has no routine
        return;
    }
    position = bird.startRoom;
    difficult = readDifficult(bird.difficultKey);
    startRoutine((this->*update)());
}

Pace CustomNightmare::scaledPace(float difficult, Range step, Range door) {
    // The modifier is fixed for the night once the routine has begun.
    const float m = std::sqrt(difficult);
    return {
        .first = [this, m] { return scaled(draw(kFirstWait), m); },
        .step = [this, m, step] { return scaled(draw(step), m); },
        .door = door,
        .stop = [this] { return pastSix(); },
    };
}

Routine CustomNightmare::bertUpdate() {
    return walk(&birdNamed("Bert"), scaledPace(BertDifficult, kRoomWait, kBertDoor));
}
Routine CustomNightmare::ronaldUpdate() {
    return walk(&birdNamed("Ronald"), scaledPace(RonaldDifficult, kRoomWait, kRonaldDoor));
}
Routine CustomNightmare::pollyUpdate() { return pollyCycle(scaledPace(PollyDifficult, kPollyStep, {})); }
Routine CustomNightmare::garryUpdate() {
    return walk(&birdNamed("Garry"), scaledPace(GarryDifficult, kRoomWait, kGarryDoor));
}

}  // namespace qm
