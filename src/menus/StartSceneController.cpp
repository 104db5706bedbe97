#include "menus/StartSceneController.h"

#include <algorithm>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/store/SettingsStore.h"
#include "services/AdsManager.h"
#include "services/AnalyticsEvents.h"
#include "settings/DifficultyLevel.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm {

namespace {
constexpr const char* kCameraSwitch = "audio/office/camera switch";
constexpr const char* kPictureSwitch = "Images/MainMenu/main screen image switch";
constexpr const char* kSecondPicture = "Images/MainMenu/MainMenu2";
}  // namespace

void StartSceneController::start() {
    unlockEarnedEntries();
    audioSource = object().audio();
    startRoutine(playMainTheme());
    startRoutine(animate());
    if (adsManager) adsManager->loadBanner();
    dropdown->onValueChanged.push_back([this](Dropdown& changed) { DropdownValueChanged(changed); });
    // -1 (a stored language that is no option) keeps the dropdown where it is.
    dropdown->select(dropdown->indexOf(Parameters::Localization().Language()));
    sendEvent(engine(), "Open Start Scene");
}

void StartSceneController::unlockEarnedEntries() {
    const SettingsStore* store = engine().services().store;
    const std::int32_t m = store ? store->getInt(keys::kMaxCompletedLevel, keys::kMaxCompletedLevelDefault)
                                 : keys::kMaxCompletedLevelDefault;
    const int last = std::min(kGatedEntries, static_cast<int>(canvas->childCount())) - 1;
    if (last < 0) return;
    // Night 1 is always open, even for a negative value (hand-edited or from an older
    // build); a value past the last gated entry (a won custom night stores its build
    // index, 9) opens every entry instead of reaching past them.
    const int upTo = std::min(std::max<std::int32_t>(m, 0), last);
    for (int i = 0; i <= upTo; ++i) {
        if (Button* button = canvas->childAt(static_cast<std::size_t>(i)).button()) button->interactable = true;
    }
}

void StartSceneController::DropdownValueChanged(Dropdown& changed) {
    // The menu panel is hidden while the custom-night panel stands in its place; it is
    // shown again only if it was showing, and its labels translate when Back shows it.
    const bool menuShown = canvas->visible();
    canvas->hide();
    Parameters::Localization().Language(changed.selectedText());
    if (menuShown) canvas->show();
}

void StartSceneController::SelectNight(int n) {
    playOnce(engine().loadClip(kCameraSwitch));
    selectedNight = n;
    DifficultyButtons->show();
}

void StartSceneController::SelectDifficultyLevel(int n) {
    playOnce(engine().loadClip(kCameraSwitch));
    Parameters::Difficulty = difficultyFromButton(n);
    DifficultyButtons->hide();
    OpenNewspaper();
}

void StartSceneController::OpenNewspaper() {
    newspaper->addPicture().path = engine().loadPicture("Images/Newspapers/" + std::to_string(selectedNight));
    newspaper->show();
    AdsManager::destroyBanner();
}

void StartSceneController::StartNight() { engine().loadScene("Night" + std::to_string(selectedNight)); }

void StartSceneController::StartEndlessNight() {
    AdsManager::destroyBanner();
    engine().loadScene("EndlessNight");
}

void StartSceneController::openMenuExtras() {
    playOnce(engine().loadClip(kCameraSwitch));
    AdsManager::destroyBanner();
    engine().loadScene("MenuExtras");
}

void StartSceneController::OpenCustomNightmareSettings() {
    canvas->hide();
    CustomNightmareSettings->show();
}

Routine StartSceneController::playMainTheme() {
    // Re-triggered every 8 s whatever the clip's length; a longer clip overlaps itself.
    for (;;) {
        if (audioSource) audioSource->playOneShot();
        co_await waitSeconds(8);
    }
}

Routine StartSceneController::animate() {
    co_await waitSeconds(3);
    const std::string first = main->path;
    const AudioClip switchSound = engine().loadClip(kPictureSwitch);
    const std::string second = engine().loadPicture(kSecondPicture);
    for (;;) {
        playOnce(switchSound);
        main->path = second;
        co_await waitSeconds(3);
        main->path = first;
        co_await waitSeconds(random().rangeFloat(6, 10));
    }
}

void StartSceneController::playOnce(const AudioClip& clip) {
    if (audioSource) audioSource->playOneShot(clip);
}

}  // namespace qm
