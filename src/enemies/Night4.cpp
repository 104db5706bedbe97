/*
 * Runs four separate bird routines, each ending at its own next step once the hour reaches 6.
 */
#include "enemies/Night4.h"

namespace qm {

void Night4::start() {
    NightController::start();
    placeBirds();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine Night4::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk({Range{30, 35}, {17, 24}, {5, 7}})); }
Routine Night4::ronaldUpdate() { return walk(&birdNamed("Ronald"), storyWalk({Range{15, 21}, {13, 20}, {6, 8}})); }
// Her run, the fourth step, comes 102 to 120 seconds in: 48 plus three waits of 18 to 24.
Routine Night4::pollyUpdate() { return pollyCycle(storyPolly(48, {18, 24})); }
Routine Night4::garryUpdate() { return walk(&birdNamed("Garry"), storyWalk({Range{33, 38}, {15, 20}, {7, 9}})); }

}  // namespace qm
