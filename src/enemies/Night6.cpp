/*
 * Runs the four birds, and uses a count of feed redraws to take Garry out of his walk and later
 * start his attack. garryBreaking links the two: the redraw side sets it, and the walk's stop test
 * reads it before each step.
 */
#include "enemies/Night6.h"

#include <utility>

#include "office/GameController.h"
#include "services/AnalyticsEvents.h"

namespace qm {

void Night6::start() {
    NightController::start();
    placeBirds();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine Night6::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk({Range{28, 31}, {16, 23}, {5, 7}})); }
Routine Night6::ronaldUpdate() { return walk(&birdNamed("Ronald"), storyWalk({Range{15, 20}, {13, 18}, {6, 8}})); }
Routine Night6::pollyUpdate() { return pollyCycle(storyPolly(40, {16, 22})); }
Routine Night6::garryUpdate() {
    // The stop assigned below replaces the one storyWalk set, so it has to repeat the test for 6.
    Pace pace = storyWalk({Range{30, 35}, {14, 19}, {7, 9}});
    // Once he has started breaking the glass, his walk is over.
    pace.stop = [this] { return pastSix() || garryBreaking; };
    return walk(&birdNamed("Garry"), std::move(pace));
}

void Night6::ShowEnemies(std::string cam) {
    NightController::ShowEnemies(cam);
    // If the watched room is the one Garry leaves, garryBrecking redraws at once and the count is
    // already 151 on return; otherwise it is still 150.
    if (++camOpenedNumber == 150) {
        garryBrecking();
        sendEvent(engine(), "Night 6 camOpenedNumber 150");
    }
    // Read afresh: the breaking may have redrawn the feed from inside this call.
    if (camOpenedNumber == 152) {
        if (GarryBrecking) GarryBrecking->hide();
        attack("Garry");
        sendEvent(engine(), "Night 6 camOpenedNumber 152");
    }
}

void Night6::garryBrecking() {
    garryBreaking = true;
    startRoutine(gameController->LightBlink());
    // Copied because garryPosition is overwritten before moveEnemy needs the old room; a redraw of
    // that room then no longer shows him.
    const std::string old = garryPosition;
    garryPosition = "garryBrecking";
    moveEnemy(old, "garryBrecking");
    if (GarryBreckingGlass) GarryBreckingGlass->show();
}

}  // namespace qm
