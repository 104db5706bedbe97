// The office of every night scene: the energy and its drain, the doors and lights, the
// camera monitor, the clock, the recharge, the phone call, the attack and the end of the
// night. EndlessGameController replaces updateClock and Attack.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Audio.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"
#include "platform/engine/Widgets.h"
#include "settings/DifficultyLevel.h"

namespace qm {

class LefttDoor;
class RightDoor;
class PlayAudio;
class TranslatableText;
class NightController;

class GameController : public Script {
public:
    // Filled by the scene, in declaration order of the design.
    LefttDoor* leftDoor = nullptr;
    RightDoor* rightDoor = nullptr;
    qm::PlayAudio* PlayAudio = nullptr;
    float energy = 100;
    Text* TextEnergy = nullptr;
    Text* TextTime = nullptr;
    TranslatableText* CameraText = nullptr;
    bool camMenuIsOpen = false;
    bool leftLightIsOn = false;
    bool rightLightIsOn = false;
    std::int32_t min = 0;
    std::int32_t hour = 0;
    SceneObject* camMenu = nullptr;
    SceneObject* camView = nullptr;
    SceneObject* leftDark = nullptr;
    SceneObject* rightDark = nullptr;
    SceneObject* enemies = nullptr;
    SceneObject* endScreen = nullptr;
    SceneObject* doorButtons = nullptr;
    SceneObject* computer = nullptr;
    SceneObject* dark = nullptr;
    NightController* nightController = nullptr;
    Button* ChargeButton = nullptr;
    SceneObject* VictoryScreen = nullptr;
    std::string curCam = "1-A";
    bool isGameOver = false;
    AudioPlayer* audioSource = nullptr;
    DifficultyLevel Difficulty = DifficultyLevel::Easy;

    // Properties.
    int Hour() const { return hour; }
    const std::string& CurCam() const { return curCam; }
    int Night() const;
    bool CamMenuIsOpen() const { return camMenuIsOpen; }
    bool RightDoorIsClosed() const { return rightDoorIsClosed(); }

    // The two virtual routines, in slot order.
    virtual Routine updateClock();
    virtual Routine Attack(std::string enemy);

    void victory();
    void gameOver();
    void CloseLevel();

    // Doors and lights. The "Open" operations toggle.
    void OpenLeftDoor();
    void OpenRightDoor();
    void SwitchLeftLight();
    void SwitchRightLight();
    Routine LightBlink();

    // The monitor. OpenCamMenu toggles.
    void OpenCamMenu();
    void OpenCam(std::string cam);
    Routine ShowEnemy(std::string enemy, std::string position, float nextAction);

    Routine chargeEnergy();
    Routine call();

    // Seconds per game minute, and the recharge's wait, on this night's difficulty.
    double secondsPerGameMinute() const;
    double rechargeWait() const;

protected:
    bool leftDoorIsClosed() const;
    bool rightDoorIsClosed() const;

    void start() override;
    void update(float dt) override;

private:
    void blackout();
    SceneObject* officeEnemy(const std::string& name) const;
};

}  // namespace qm
