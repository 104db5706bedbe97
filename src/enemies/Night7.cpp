/*
 * Starts routines for three birds; Ronald's position is emptied and he gets no routine, so he
 * matches no room on the feed.
 */
#include "enemies/Night7.h"

namespace qm {

void Night7::start() {
    NightController::start();
    placeBirds({"Ronald"});
    startRoutine(bertUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine Night7::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk({Range{18, 25}, {12, 23}, {5, 7}})); }
Routine Night7::pollyUpdate() { return pollyCycle(storyPolly(30, {13, 22})); }
Routine Night7::garryUpdate() { return walk(&birdNamed("Garry"), storyWalk({Range{30, 35}, {11, 14}, {7, 8}})); }

}  // namespace qm
