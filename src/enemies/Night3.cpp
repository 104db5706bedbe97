/*
 * Runs one routine per bird beside an independent one-off timer that reveals the Suit.
 */
#include "enemies/Night3.h"

#include "office/GameController.h"

namespace qm {

void Night3::start() {
    NightController::start();
    placeBirds();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
    startRoutine(SuitUpdate());
}

Routine Night3::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk({Range{32, 38}, {17, 24}, {5, 7}})); }
Routine Night3::ronaldUpdate() { return walk(&birdNamed("Ronald"), storyWalk({Range{24, 28}, {13, 20}, {6, 8}})); }
Routine Night3::pollyUpdate() { return pollyCycle(storyPolly(49, {19, 25})); }
Routine Night3::garryUpdate() { return walk(&birdNamed("Garry"), storyWalk({Range{35, 40}, {18, 27}, {7, 9}})); }

// Draws one moment between 182 and 239 seconds and does not test the hour, unlike the birds'
// routines. With a null Suit the lights still flicker, because only the show call is guarded.
Routine Night3::SuitUpdate() {
    co_await waitSeconds(random().rangeFloat(182, 239));
    startRoutine(gameController->LightBlink());
    if (Suit) Suit->show();
}

}  // namespace qm
