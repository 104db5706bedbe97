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

    if (isHere(keys::kBertHere)) {
        bertPosition = "1-A";
        BertDifficult = readDifficult(keys::kBertDifficult);
        startRoutine(bertUpdate());
    } else {
        bertPosition = "";
    }
    if (isHere(keys::kRonaldHere)) {
        ronaldPosition = "1-A";
        RonaldDifficult = readDifficult(keys::kRonaldDifficult);
        startRoutine(ronaldUpdate());
    } else {
        ronaldPosition = "";
    }
    if (isHere(keys::kPollyHere)) {
        pollyPosition = "1-B";
        PollyDifficult = readDifficult(keys::kPollyDifficult);
        startRoutine(pollyUpdate());
    } else {
        pollyPosition = "";
    }
    if (isHere(keys::kGarryHere)) {
        garryPosition = "1-A";
        GarryDifficult = readDifficult(keys::kGarryDifficult);
        startRoutine(garryUpdate());
    } else {
        garryPosition = "";
    }
}

Routine CustomNightmare::bertUpdate() { return walkScaled("Bert", BertDifficult, kBertDoor); }
Routine CustomNightmare::ronaldUpdate() { return walkScaled("Ronald", RonaldDifficult, kRonaldDoor); }
Routine CustomNightmare::garryUpdate() { return walkScaled("Garry", GarryDifficult, kGarryDoor); }

Routine CustomNightmare::walkScaled(std::string enemy, float difficult, Range door) {
    // The modifier is fixed for the night once the walk has begun.
    const float difMod = std::sqrt(difficult);
    co_await waitSeconds(scaled(draw(kFirstWait), difMod));
    for (;;) {
        if (gameController->Hour() >= 6) co_return;
        const std::string next = nextPositionOf(enemy);
        float wait;
        if (isDoorPosition(enemy, next)) {
            wait = draw(door);
            startRoutine(gameController->ShowEnemy(enemy, next, wait));
        } else {
            wait = scaled(draw(kRoomWait), difMod);
        }
        std::string& position = positionOf(enemy);
        const std::string old = position;
        position = next;
        moveEnemy(old, next);
        co_await waitSeconds(wait);
    }
}

Routine CustomNightmare::pollyUpdate() {
    const float pollyDifMod = std::sqrt(PollyDifficult);
    co_await waitSeconds(scaled(draw(kFirstWait), pollyDifMod));
    for (;;) {
        if (gameController->Hour() >= 6) co_return;
        startRoutine(getNextPollyPosition());
        const float wait = scaled(draw(kPollyStep), pollyDifMod);
        movePolly(pollyPosition);
        co_await waitSeconds(wait);
    }
}

}  // namespace qm
