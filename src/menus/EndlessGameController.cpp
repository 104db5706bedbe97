#include "menus/EndlessGameController.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "services/AnalyticsEvents.h"
#include "services/Sharing.h"
#include "settings/SettingsKeys.h"

namespace qm {

namespace {

// The progress an ended endless night stores, whatever was there: it opens the custom night.
constexpr std::int32_t kEndlessProgress = 8;

}  // namespace

std::string endlessClockText(int hour, int min) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", hour, min);
    return buf;
}

Routine EndlessGameController::updateClock() {
    while (!isGameOver) {
        ++min;
        if (min == 60) {
            ++hour;
            min = 0;
        }
        if (TextTime) TextTime->text = endlessClockText(hour, min) + " AM";
        co_await waitSeconds(1);
    }
}

Routine EndlessGameController::Attack(std::string enemy) {
    // Mended: Polly reaching an open right door, or any other starter, must not end the
    // night a second time; the event and the stored progress go out once per night.
    if (attackStarted_) co_return;
    attackStarted_ = true;

    if (camMenuIsOpen) OpenCamMenu();
    if (enemies) {
        if (SceneObject* attacker = enemies->child(enemy)) attacker->show();
    }
    gameOver();
    co_await waitSeconds(2);
    if (FinalTimeText) FinalTimeText->text = endlessClockText(hour, min);
    // The end screen keeps the picture the scene gave it.
    if (endScreen) endScreen->show();
    sendEvent(engine(), "Endless Night End", EventValues().add("Time", hour).add("Energy", energyTenths(energy)));
    if (SettingsStore* store = engine().services().store) {
        store->setInt(keys::kMaxCompletedLevel, kEndlessProgress);
    }
}

void EndlessGameController::share() {
    if (isProcessing) return;
    startRoutine(shareRoutine(*this, endlessShareText(hour, min), "Share Endless Nightmare", isProcessing, isFocus));
}

}  // namespace qm
