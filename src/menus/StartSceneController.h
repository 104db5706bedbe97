// The main menu of "StartScene": unlocks the entries the player has earned, takes the
// night and difficulty, shows the newspaper, opens the endless night, the extras and the
// custom-night panel, switches the language, and keeps the theme and the picture alive.
#pragma once

#include <cstdint>

#include "platform/engine/Audio.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"
#include "platform/engine/Widgets.h"

namespace qm {

class AdsManager;

class StartSceneController : public Script {
public:
    // The menu panel's first children are the gated entries: the seven nights, the
    // endless night (child 7) and the custom night (child 8).
    static constexpr int kGatedEntries = 9;

    // Filled by the scene; audioSource is taken when the scene starts, and selectedNight
    // is the one value the menu changes.
    SceneObject* newspaper = nullptr;  // carries the newspaper's picture widget
    SceneObject* canvas = nullptr;     // the menu panel
    SceneObject* DifficultyButtons = nullptr;
    SceneObject* CustomNightmareSettings = nullptr;
    Picture* main = nullptr;
    AdsManager* adsManager = nullptr;
    Dropdown* dropdown = nullptr;
    AudioPlayer* audioSource = nullptr;
    std::int32_t selectedNight = 0;

    // Bound to the menu's buttons.
    void SelectNight(int n);
    void SelectDifficultyLevel(int n);
    void OpenNewspaper();
    void StartNight();
    void StartEndlessNight();
    void openMenuExtras();
    void OpenCustomNightmareSettings();

    // Both run for the life of the scene.
    Routine playMainTheme();
    Routine animate();

protected:
    void start() override;

private:
    void DropdownValueChanged(Dropdown& changed);
    void unlockEarnedEntries();
    void playOnce(const AudioClip& clip);
};

}  // namespace qm
