#include "enemies/EndlessNight.h"

#include <cmath>

#include "menus/EndlessGameController.h"

namespace qm {

namespace {

// Every move inside the building draws from this range before the clock's divisor.
constexpr Range kAction{25, 40};
constexpr Range kPollyFirst{28, 31};

}  // namespace

float EndlessNight::getNextAction(float a, float b) {
    const float r = random().rangeFloat(a, b);
    const EndlessGameController* clock = endlessGameController;
    int minutes = clock ? clock->min + 60 * clock->hour : 1;
    // The clock has ticked before any first move; should a call ever come before it,
    // it counts as the first minute rather than as an endless wait.
    if (minutes < 1) minutes = 1;
    const float t = static_cast<float>(minutes);
    return r / std::sqrt(std::sqrt(std::sqrt(t)));
}

void EndlessNight::start() {
    NightController::start();
    bertPosition = "1-A";
    garryPosition = "1-A";
    pollyPosition = "1-B";
    ronaldPosition = "1-A";
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine EndlessNight::bertUpdate() { return walkEndless("Bert", {18, 25}, {5, 7}); }
Routine EndlessNight::ronaldUpdate() { return walkEndless("Ronald", {15, 20}, {6, 8}); }
Routine EndlessNight::garryUpdate() { return walkEndless("Garry", {30, 35}, {5, 7}); }

// No end condition: the birds walk on under the end screen until the scene is left.
Routine EndlessNight::walkEndless(std::string enemy, Range first, Range door) {
    co_await waitSeconds(draw(first));
    for (;;) {
        const std::string next = nextPositionOf(enemy);
        float wait;
        if (isDoorPosition(enemy, next)) {
            wait = draw(door);
            startRoutine(gameController->ShowEnemy(enemy, next, wait));
        } else {
            wait = getNextAction(kAction.low, kAction.high);
        }
        std::string& position = positionOf(enemy);
        const std::string old = position;
        position = next;
        moveEnemy(old, next);
        co_await waitSeconds(wait);
    }
}

Routine EndlessNight::pollyUpdate() {
    co_await waitSeconds(draw(kPollyFirst));
    for (;;) {
        startRoutine(getNextPollyPosition());
        const float wait = getNextAction(kAction.low, kAction.high);
        movePolly(pollyPosition);
        co_await waitSeconds(wait);
    }
}

}  // namespace qm
