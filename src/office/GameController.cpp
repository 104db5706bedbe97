/*
 * Runs a night as a per-frame energy drain beside timed routines. start() resets the state and
 * launches the clock and the call; update() charges for whatever is on and calls blackout() at
 * zero, after which the clock still runs. The night ends through victory(), when the clock reaches
 * six, or through Attack(), which ShowEnemy() starts if the door it checks is open. Both go
 * through gameOver(), whose isGameOver flag stops the drain, the clock and pending enemy checks.
 * Doors, lights and the monitor are toggles, so blackout() tests each one's state before calling
 * it.
 */
#include "office/GameController.h"

#include <cmath>
#include <cstdio>

#include "enemies/NightController.h"
#include "office/Doors.h"
#include "office/PlayAudio.h"
#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"
#include "settings/TranslatableText.h"

namespace qm {

namespace {

// Percent per second of each consumer while it is on.
constexpr float kBaseRate = 0.05f;
// One closed door plus the base rate takes 0.55 percent per second on Normal, so a full charge
// would last about 182 seconds without recharging.
constexpr float kDoorRate = 0.5f;
constexpr float kLightRate = 0.45f;
constexpr float kMonitorRate = 0.15f;

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

}  // namespace

// The scene's index is the night's number, so scene order decides which call is loaded and which
// night is saved as completed.
int GameController::Night() const { return engine().activeSceneIndex(); }

bool GameController::leftDoorIsClosed() const { return leftDoor && leftDoor->isClosed; }
bool GameController::rightDoorIsClosed() const { return rightDoor && rightDoor->isClosed; }

// Longer minutes also stretch the night: the 359 waits before six take about 341 seconds on Easy,
// 359 on Normal and 377 on Hard.
double GameController::secondsPerGameMinute() const {
    switch (Difficulty) {
    case DifficultyLevel::Easy: return 0.95;
    case DifficultyLevel::Normal: return 1.0;
    case DifficultyLevel::Hard: return 1.05;
    }
    return 1.0;
}

// The button's lock after each press. On Normal, one percent per 5 seconds returns at most 0.2 per
// second, less than one closed door drains.
double GameController::rechargeWait() const {
    switch (Difficulty) {
    case DifficultyLevel::Easy: return 4.5;
    case DifficultyLevel::Normal: return 5.0;
    case DifficultyLevel::Hard: return 5.5;
    }
    return 5.0;
}

// May return null, so callers test the result before showing or hiding it.
SceneObject* GameController::officeEnemy(const std::string& name) const {
    return enemies ? enemies->child(name) : nullptr;
}

// --- Scene start and the per-frame drain ---------------------------------------------

void GameController::start() {
    audioSource = object().audio();
    energy = 100;
    min = 0;
    hour = 0;
    curCam = "1-A";
    // Copied before the routines start, because the clock's wait depends on it.
    Difficulty = Parameters::Difficulty;
    startRoutine(updateClock());
    startRoutine(call());
    AdsManager::loadInterstitialAd();
    if (ChargeButton) ChargeButton->addListener([this] { startRoutine(chargeEnergy()); });
    sendEvent(engine(), "Night start",
              EventValues().add("Night", Night()).add("Difficulty", difficultyValue(Difficulty)));
}

void GameController::update(float dt) {
    // blackout() leaves the energy at 0, so later frames stop here and do not toggle everything
    // again.
    if (!(energy > 0) || isGameOver) return;

    // Summed in this order: left door, right door, left light, right light, monitor, base.
    float rate = 0;
    if (leftDoorIsClosed()) rate += kDoorRate;
    if (rightDoorIsClosed()) rate += kDoorRate;
    if (leftLightIsOn) rate += kLightRate;
    if (rightLightIsOn) rate += kLightRate;
    if (camMenuIsOpen) rate += kMonitorRate;
    rate += kBaseRate;
    // With one door closed and one light on the sum is 0.5 + 0.45 + 0.05 = 1.0, which becomes 1.1
    // on Hard and 0.8 on Easy.
    if (Difficulty == DifficultyLevel::Hard) rate *= 1.1f;
    if (Difficulty == DifficultyLevel::Easy) rate *= 0.8f;

    energy -= rate * dt;
    // Not above zero, not only below it: an energy landing on exactly 0 would otherwise
    // leave the doors closed for free for the rest of the night.
    if (!(energy > 0)) blackout();
    // Rounded to the nearest percent, so 0.4 reads "0%" while the power is still on.
    if (TextEnergy) TextEnergy->text = std::to_string(std::lround(energy)) + "%";
}

void GameController::blackout() {
    energy = 0;
    // The monitor must close first: the door and light toggles return at once while it is open,
    // and would leave the doors shut and the lights on.
    if (camMenuIsOpen) OpenCamMenu();
    if (leftLightIsOn) SwitchLeftLight();
    if (rightLightIsOn) SwitchRightLight();
    if (leftDoorIsClosed()) OpenLeftDoor();
    if (rightDoorIsClosed()) OpenRightDoor();
    // Comes after the monitor is closed, since closing it shows these buttons again.
    if (doorButtons) doorButtons->hide();
    if (computer) computer->hide();
    if (dark) dark->show();
}

// --- The end of the night ------------------------------------------------------------

void GameController::victory() {
    // Ignores a six o'clock that arrives after an attack has already ended the night.
    if (isGameOver) return;
    gameOver();
    if (nightController) nightController->object().hide();

    const int night = Night();
    bool firstComplete = false;
    if (SettingsStore* store = engine().services().store) {
        // The saved night only rises here: replaying night 2 with night 4 stored keeps 4 and
        // reports no first completion. Without a store it also reports none.
        if (store->getInt(keys::kMaxCompletedLevel, keys::kMaxCompletedLevelDefault) < night) {
            store->setInt(keys::kMaxCompletedLevel, night);
            firstComplete = true;
        }
    }
    sendEvent(engine(), "Night End", EventValues().add("Night", night).add("Difficulty", difficultyValue(Difficulty)));
    sendEvent(engine(), "Night Complete",
              EventValues()
                  .add("Night", night)
                  .add("Energy", energyTenths(energy))
                  .add("Difficulty", difficultyValue(Difficulty))
                  .add("First Complete", firstComplete));
    if (VictoryScreen) VictoryScreen->show();
}

void GameController::gameOver() {
    isGameOver = true;
    if (PlayAudio) PlayAudio->stopPlayElectricity();
    if (doorButtons) doorButtons->hide();
    if (SceneObject* garry = officeEnemy("Garry Right Door")) garry->hide();
}

void GameController::CloseLevel() {
    AdsManager::showInterstitialAd();
    engine().loadScene("StartScene");
}

Routine GameController::Attack(std::string enemy) {
    // Closed before gameOver(), because closing the monitor shows the door buttons and gameOver()
    // has to hide them.
    if (camMenuIsOpen) OpenCamMenu();
    gameOver();
    if (SceneObject* attacker = officeEnemy(enemy)) attacker->show();
    co_await waitSeconds(2);
    if (endScreen) {
        endScreen->show();
        const int page = random().rangeInt(1, 4);
        if (Picture* picture = endScreen->picture()) {
            picture->path = engine().loadPicture("Images/Newspapers/GameOver" + std::to_string(page));
        }
    }
    if (nightController) nightController->object().hide();
    const int night = Night();
    sendEvent(engine(), "Night End", EventValues().add("Night", night));
    sendEvent(engine(), "Night Lose",
              EventValues()
                  .add("Night", night)
                  .add("Enemy", enemy)
                  .add("Time", hour)
                  .add("Difficulty", difficultyValue(Difficulty))
                  .add("Energy", energyTenths(energy)));
}

// --- Doors and lights ----------------------------------------------------------------

void GameController::OpenLeftDoor() {
    if (camMenuIsOpen) return;
    if (leftDoor) leftDoor->Close();
    if (PlayAudio) PlayAudio->playDoor();
}

void GameController::OpenRightDoor() {
    if (camMenuIsOpen) return;
    if (rightDoor) rightDoor->Close();
    if (PlayAudio) PlayAudio->playDoor();
}

void GameController::SwitchLeftLight() {
    if (camMenuIsOpen) return;
    if (!leftLightIsOn) {
        if (PlayAudio) PlayAudio->startPlayElectricity();
        leftLightIsOn = true;
        if (leftDark) leftDark->hide();
    } else {
        leftLightIsOn = false;
        if (leftDark) leftDark->show();
        // Both lights share one hum, so it stops only when the other light is off too.
        if (!rightLightIsOn && PlayAudio) PlayAudio->stopPlayElectricity();
    }
}

void GameController::SwitchRightLight() {
    if (camMenuIsOpen) return;
    if (!rightLightIsOn) {
        if (PlayAudio) PlayAudio->startPlayElectricity();
        rightLightIsOn = true;
        if (rightDark) rightDark->hide();
    } else {
        rightLightIsOn = false;
        if (rightDark) rightDark->show();
        if (!leftLightIsOn && PlayAudio) PlayAudio->stopPlayElectricity();
    }
}

// Darkens both doorways without touching the light flags, so drain and hum go on. The flags are
// read after the waits, so a light switched off meanwhile stays dark. The blink takes 0.5 seconds,
// or 0.5 + 0.15 + 0.5 = 1.15 on Easy.
Routine GameController::LightBlink() {
    if (leftDark) leftDark->show();
    if (rightDark) rightDark->show();
    co_await waitSeconds(0.5);
    if (Difficulty == DifficultyLevel::Easy) {
        // The Easy blink lights both doorways briefly even with the lights off.
        if (leftDark) leftDark->hide();
        if (rightDark) rightDark->hide();
        co_await waitSeconds(0.15);
        if (leftDark) leftDark->show();
        if (rightDark) rightDark->show();
        co_await waitSeconds(0.5);
    }
    if (leftLightIsOn && leftDark) leftDark->hide();
    if (rightLightIsOn && rightDark) rightDark->hide();
}

// --- The monitor ---------------------------------------------------------------------

void GameController::OpenCamMenu() {
    if (PlayAudio) PlayAudio->playButtonClick();
    if (camMenuIsOpen) {
        camMenuIsOpen = false;
        if (doorButtons) doorButtons->show();
        if (camMenu) camMenu->hide();
    } else {
        camMenuIsOpen = true;
        if (doorButtons) doorButtons->hide();
        if (camMenu) camMenu->show();
        // Reselects the remembered camera, so the enemies and the picture are brought up to date
        // on every opening.
        OpenCam(curCam);
    }
}

void GameController::OpenCam(std::string cam) {
    curCam = cam;
    if (PlayAudio) PlayAudio->playCmaraSwitch();
    if (nightController) nightController->ShowEnemies(cam);
    if (camView) {
        if (Picture* picture = camView->picture()) picture->path = engine().loadPicture("Images/Cams/" + cam);
    }
    if (CameraText) CameraText->Key(cam);
}

// The picture's name joins both parts: "Garry" at "Right Door" is the child "Garry Right Door".
// The player has nextAction seconds to close the door, as only its state after the wait counts.
Routine GameController::ShowEnemy(std::string enemy, std::string position, float nextAction) {
    startRoutine(LightBlink());
    // A scene that lacks the picture shows nothing at the door; the check still runs.
    SceneObject* shown = officeEnemy(enemy + " " + position);
    if (shown) shown->show();
    co_await waitSeconds(nextAction);
    startRoutine(LightBlink());
    bool attack = false;
    // Position "3-A" is also stopped by the left door; a position matching neither branch never
    // attacks.
    if (position == "Left Door" || position == "3-A") {
        attack = !leftDoorIsClosed() && !isGameOver;
    } else if (position == "Right Door") {
        attack = !rightDoorIsClosed() && !isGameOver;
    }
    if (attack) startRoutine(Attack(enemy));
    // Hides the doorway picture only; Attack() shows the child named after the enemy alone.
    if (shown) shown->hide();
}

// --- Clock, recharge and the phone call ----------------------------------------------

Routine GameController::updateClock() {
    // The minute advances before it is shown, so the first text is "00:01 AM". Pass 360 writes
    // "06:00 AM" and calls victory(), whose flag ends the loop after one last wait.
    while (!isGameOver) {
        ++min;
        if (min == 60) {
            ++hour;
            min = 0;
        }
        if (TextTime) TextTime->text = twoDigits(hour) + ":" + twoDigits(min) + " AM";
        if (hour == 6) victory();
        co_await waitSeconds(secondsPerGameMinute());
    }
}

Routine GameController::chargeEnergy() {
    // Sent before the percent is added, so it reports the energy at the moment of the press.
    sendEvent(engine(), "Charge Energy",
              EventValues()
                  .add("Night", Night())
                  .add("Time", hour)
                  .add("Difficulty", difficultyValue(Difficulty))
                  .add("Energy", energyTenths(energy)));
    if (ChargeButton) ChargeButton->interactable = false;
    energy += 1;
    if (energy > 100) energy = 100;
    co_await waitSeconds(rechargeWait());
    if (ChargeButton) ChargeButton->interactable = true;
}

// Lets the length of the player's preset clip pass before the call starts; night 2 then plays
// "audio/calls/call2".
Routine GameController::call() {
    co_await waitSeconds(audioSource ? audioSource->clipLength() : 0.0);
    if (audioSource) {
        // The recording in the voice of the current language, else the English one.
        const std::string_view voice = Localization::voiceOf(Parameters::Localization().Language());
        audioSource->playOneShot(engine().loadClip("audio/calls/call" + std::to_string(Night()), voice));
    }
}

}  // namespace qm
