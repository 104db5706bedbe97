/*
 * Plays a timed opening for Bert and the Fool, then hands Bert over to the shared walker, while
 * Ronald walks on his own from the start. Each feed redraw also raises a counter that brings in
 * Garry once. Position fields are written before moveEnemy, because its redraw reads them.
 */
#include "enemies/Night1.h"

#include "office/CameraView.h"
#include "office/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvents.h"

namespace qm {

namespace {
// Bert's own walk begins where the opening leaves him, with no first wait.
constexpr WalkerTimes kBert{std::nullopt, {20, 32}, {10, 14}};
constexpr WalkerTimes kRonald{Range{36, 52}, {16, 26}, {9, 12}};
}  // namespace

void Night1::start() {
    NightController::start();
    placeBirds();
    startRoutine(foolUpdate());
    startRoutine(ronaldUpdate());
}

Routine Night1::bertUpdate() { return walk(&birdNamed("Bert"), storyWalk(kBert)); }
Routine Night1::ronaldUpdate() { return walk(&birdNamed("Ronald"), storyWalk(kRonald)); }

// The fixed waits put the steps at 27, 36, 42, 52, 75 and 92 seconds, so Bert's own walk starts
// 112 to 124 seconds in.
Routine Night1::foolUpdate() {
    co_await waitSeconds(27);
    bertPosition = "2-A";
    moveEnemy("2-A", "1-A");
    co_await waitSeconds(9);
    foolPosition = "4-A";
    moveEnemy("4-A", "4-A");
    co_await waitSeconds(6);
    bertPosition = "2-B";
    moveEnemy("2-A", "2-B");
    co_await waitSeconds(10);
    bertPosition = "2-A";
    moveEnemy("2-A", "2-B");
    co_await waitSeconds(23);
    if (audioSource) audioSource->playOneShot(engine().loadClip("audio/enemy voice/Fool Voise"));
    bertPosition = "4-A";
    // Raised before moveEnemy, so a redraw of 4-A looks up "Fool 4-A 2" instead of "Fool 4-A 1".
    ++foolPose;
    moveEnemy("2-A", "4-A");
    co_await waitSeconds(17);
    bertPosition = "2-A";
    moveEnemy("2-A", "4-A");
    co_await waitSeconds(random().rangeFloat(20, 32));
    startRoutine(bertUpdate());
}

void Night1::ShowEnemies(std::string cam) {
    NightController::ShowEnemies(cam);
    if (foolPosition == cam && cameraView) {
        if (SceneObject* fool = cameraView->object().child("Fool " + cam + " " + std::to_string(foolPose))) {
            fool->show();
        }
    }
    // Redraws caused by moveEnemy count too, and the equality test lets this fire once.
    if (++camOpenedNumber == 160) {
        // The feed being drawn still shows Garry in 1-A: no move is made.
        garryPosition = "Right Door";
        startRoutine(gameController->ShowEnemy("Garry", "Right Door", 500));
        sendEvent(engine(), "Night 1 camOpenedNumber 160");
    }
}

}  // namespace qm
