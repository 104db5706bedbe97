/*
 * Resets the birds to their start rooms, then runs a separate routine for each of the three that
 * move.
 */
#include "enemies/Night2.h"

namespace qm {

void Night2::start() {
    NightController::start();
    placeBirds();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
}

Routine Night2::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk({Range{35, 40}, {18, 27}, {6, 8}})); }
Routine Night2::ronaldUpdate() { return walk(&birdNamed("Ronald"), storyWalk({Range{25, 30}, {14, 21}, {7, 9}})); }
// Her run is the fourth step, 112 to 139 seconds in: 52 plus three waits of 20 to 29.
Routine Night2::pollyUpdate() { return pollyCycle(storyPolly(52, {20, 29})); }

}  // namespace qm
