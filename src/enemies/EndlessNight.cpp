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
    placeBirds();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

// No end condition: the birds walk on under the end screen until the scene is left.
Pace EndlessNight::endlessPace(Range first, Range door) {
    return {
        .first = [this, first] { return draw(first); },
        .step = [this] { return getNextAction(kAction.low, kAction.high); },
        .door = door,
    };
}

Routine EndlessNight::bertUpdate() { return walk(&birdNamed("Bert"), endlessPace({18, 25}, {5, 7})); }
Routine EndlessNight::ronaldUpdate() { return walk(&birdNamed("Ronald"), endlessPace({15, 20}, {6, 8})); }
Routine EndlessNight::pollyUpdate() { return pollyCycle(endlessPace(kPollyFirst, {})); }
Routine EndlessNight::garryUpdate() { return walk(&birdNamed("Garry"), endlessPace({30, 35}, {5, 7})); }

}  // namespace qm
