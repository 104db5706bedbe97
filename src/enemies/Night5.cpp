/*
 * Runs a routine per bird and counts feed redraws to bring up Goast once.
 */
#include "enemies/Night5.h"

#include "services/AnalyticsEvents.h"

namespace qm {

void Night5::start() {
    NightController::start();
    placeBirds();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine Night5::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk({Range{28, 31}, {16, 23}, {5, 7}})); }
Routine Night5::ronaldUpdate() { return walk(&birdNamed("Ronald"), storyWalk({Range{15, 20}, {13, 18}, {6, 8}})); }
Routine Night5::pollyUpdate() { return pollyCycle(storyPolly(45, {17, 23})); }
Routine Night5::garryUpdate() { return walk(&birdNamed("Garry"), storyWalk({Range{30, 35}, {14, 20}, {7, 9}})); }

void Night5::ShowEnemies(std::string cam) {
    NightController::ShowEnemies(cam);
    // Redraws that moveEnemy and movePolly make for the watched room count as well, so the total
    // can reach 100 without that many camera switches. The equality test keeps later redraws from
    // firing it again.
    if (++camOpenedNumber == 100) {
        if (Goast) Goast->show();
        sendEvent(engine(), "Night 5 camOpenedNumber 100");
    }
}

}  // namespace qm
