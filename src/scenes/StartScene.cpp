// The main menu: nights and further gated entries on the left, the main picture on the
// right, the language list at the bottom left (the banner takes the bottom right), and
// the difficulty panel, the newspaper and the custom-night panel hidden over them.
#include <string>

#include "menus/CustomNightmareSettings.h"
#include "menus/StartSceneController.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/AdsManager.h"
#include "settings/Languages.h"
#include "settings/TranslatableText.h"

namespace qm {

namespace {

constexpr Rect kFullScreen{0, 0, kLogicalWidth, kLogicalHeight};
constexpr float kEntryWidth = 420;
constexpr float kEntryHeight = 88;
constexpr float kEntryStep = 104;
constexpr float kTop = 80;
constexpr float kNightColumn = 80;
constexpr float kModeColumn = 540;

// The night keys as the text tables spell them.
constexpr const char* kNightKeys[] = {"1st night", "2nd night", "3th night", "4th night",
                                      "5th night", "6th night", "7th night"};

Rect entryRect(float column, int row) {
    return {column, kTop + kEntryStep * static_cast<float>(row), kEntryWidth, kEntryHeight};
}

// A menu button whose label shows the translation of `key`.
SceneObject& addLabelledButton(SceneObject& parent, std::string name, Rect rect, const char* key) {
    SceneObject& button = addButtonObject(parent, std::move(name), rect, "Images/MainMenu/button");
    // Inside the picture's frame (12 pixels in), where a line of 40 pixels fits.
    SceneObject& label = addTextObject(button, "Label", {20, 18, rect.w - 40, rect.h - 28}, "", 40);
    label.text()->align = TextAlign::Center;
    label.text()->wrap = false;
    TranslatableText& translated = label.addScript<TranslatableText>();
    translated.text = label.text();
    translated.key = key;
    return button;
}

void addLanguageList(SceneObject& parent, Rect rect) {
    SceneObject& list = addPictureObject(parent, "Language", rect, "Images/MainMenu/language list");
    list.blocksTaps = true;  // a finger on it reaches the list, not what lies under it
    list.setRole(ControlRole::Language);
    Dropdown& dropdown = list.addDropdown();
    for (std::string_view name : languageNames()) dropdown.options.emplace_back(name);
}

void buildMenuPanel(SceneObject& root, StartSceneController& controller) {
    SceneObject& canvas = addObject(root, "canvas", kFullScreen);
    controller.canvas = &canvas;

    // The gated entries come first, in this order: the controller unlocks them by index.
    for (int night = 1; night <= 7; ++night) {
        SceneObject& b = addLabelledButton(canvas, "Night" + std::to_string(night), entryRect(kNightColumn, night - 1),
                                           kNightKeys[night - 1]);
        b.button()->addListener([&controller, night] { controller.SelectNight(night); });
    }
    SceneObject& endless = addLabelledButton(canvas, "Endless", entryRect(kModeColumn, 0), "Endless Nightmare");
    endless.button()->addListener([&controller] { controller.StartEndlessNight(); });
    // No text table names the custom night, so its button says it in its picture.
    SceneObject& custom =
        addButtonObject(canvas, "Custom", entryRect(kModeColumn, 1), "Images/MainMenu/custom night button");
    custom.button()->addListener([&controller] { controller.OpenCustomNightmareSettings(); });
    for (int i = 0; i < StartSceneController::kGatedEntries; ++i) {
        canvas.childAt(static_cast<std::size_t>(i)).button()->interactable = false;
    }

    SceneObject& extras = addLabelledButton(canvas, "Extras", entryRect(kModeColumn, 2), "info");
    extras.button()->addListener([&controller] { controller.openMenuExtras(); });

    addLanguageList(canvas, {kNightColumn, 900, kEntryWidth, 90});
    controller.dropdown = canvas.child("Language")->dropdown();

    SceneObject& main = addPictureObject(canvas, "Main", {1000, 60, 860, 860}, "Images/MainMenu/MainMenu1");
    controller.main = main.picture();

    // Last, so the entries before it keep their places: the front end's options, which it
    // opens itself (the game has nothing to do for it).
    addLabelledButton(canvas, "Options", entryRect(kModeColumn, 3), "ui.menu.options").setRole(ControlRole::Options);
}

void buildDifficultyPanel(SceneObject& root, StartSceneController& controller) {
    // Covers the whole menu: once a night is picked, a difficulty is the way on.
    SceneObject& panel = addObject(root, "DifficultyButtons", kFullScreen);
    panel.blocksTaps = true;
    panel.hide();
    controller.DifficultyButtons = &panel;
    addPictureObject(panel, "Panel", {480, 300, 960, 480}, "Images/MainMenu/difficulty panel");
    const struct {
        const char* name;
        const char* picture;
        int passes;
    } buttons[] = {
        {"Easy", "Images/MainMenu/easy button", 1},
        {"Normal", "Images/MainMenu/normal button", 2},
        {"Hard", "Images/MainMenu/hard button", 3},
    };
    for (int i = 0; i < 3; ++i) {
        const auto& b = buttons[i];
        SceneObject& button =
            addButtonObject(panel, b.name, {540 + 300 * static_cast<float>(i), 420, 240, 240}, b.picture);
        const int passes = b.passes;
        button.button()->addListener([&controller, passes] { controller.SelectDifficultyLevel(passes); });
    }
    // Last, below the panel: back to the menu. The chosen night stays in selectedNight,
    // which nothing reads before a night button sets it again.
    SceneObject& back = addLabelledButton(panel, "Back", {750, 820, kEntryWidth, kEntryHeight}, "ui.common.back");
    back.setRole(ControlRole::Back);
    back.button()->addListener([&panel] { panel.hide(); });
}

void buildNewspaper(SceneObject& root, StartSceneController& controller) {
    // Its picture is the chosen night's page, put in when it opens.
    SceneObject& newspaper = addPictureObject(root, "newspaper", kFullScreen, "");
    newspaper.blocksTaps = true;
    newspaper.hide();
    controller.newspaper = &newspaper;
    SceneObject& start =
        addButtonObject(newspaper, "StartNightButton", {1500, 900, 360, 130}, "Images/MainMenu/newspaper button");
    start.button()->addListener([&controller] { controller.StartNight(); });
    // Back a step, to the difficulty panel over the menu. The banner the page removed
    // stays away: the menu asks for it once a visit.
    SceneObject& back = addLabelledButton(newspaper, "Back", {1500, 790, 360, kEntryHeight}, "ui.common.back");
    back.setRole(ControlRole::Back);
    back.button()->addListener([&controller] {
        controller.newspaper->hide();
        controller.DifficultyButtons->show();
    });
}

// One row of the custom-night panel: the enemy's (or the toys') picture, its toggle and,
// for an enemy, its slider with the value beside it.
struct PanelRow {
    const char* name;
    const char* icon;
    Toggle* CustomNightmareSettings::*toggle;
    Slider* CustomNightmareSettings::*slider;  // null for the toys
};

void buildCustomPanel(SceneObject& root, StartSceneController& controller) {
    SceneObject& panel =
        addPictureObject(root, "CustomNightmareSettings", kFullScreen, "Images/MainMenu/custom night panel");
    panel.blocksTaps = true;
    panel.hide();
    controller.CustomNightmareSettings = &panel;
    auto& settings = panel.addScript<CustomNightmareSettings>();
    settings.MainCanvas = controller.canvas;

    const PanelRow rows[] = {
        {"Bert", "Images/Info/Bert1", &CustomNightmareSettings::BertToggle, &CustomNightmareSettings::BertSlider},
        {"Ronald", "Images/Info/Ronald1", &CustomNightmareSettings::RonaldToggle,
         &CustomNightmareSettings::RonaldSlider},
        {"Polly", "Images/Info/Polly1", &CustomNightmareSettings::PollyToggle, &CustomNightmareSettings::PollySlider},
        {"Garry", "Images/Info/Garry1", &CustomNightmareSettings::GarryToggle, &CustomNightmareSettings::GarrySlider},
        {"Toys", "Images/MainMenu/toys icon", &CustomNightmareSettings::ToysToggle, nullptr},
    };
    // Toggles first, then sliders, then the buttons.
    for (int i = 0; i < 5; ++i) {
        const float y = 80 + 160 * static_cast<float>(i);
        // The birds' pictures are the extras' wide buttons; the toys have a square icon.
        const Rect icon = i < 4 ? Rect{140, y + 5, 200, 130} : Rect{160, y, 140, 140};
        addPictureObject(panel, std::string(rows[i].name) + "Icon", icon, rows[i].icon);
        SceneObject& toggle = addPictureObject(panel, std::string(rows[i].name) + "Toggle", {360, y + 20, 100, 100},
                                               "Images/MainMenu/toggle");
        toggle.blocksTaps = true;  // a tap flips it
        settings.*rows[i].toggle = &toggle.addToggle();
    }
    for (int i = 0; i < 4; ++i) {
        const float y = 80 + 160 * static_cast<float>(i);
        SceneObject& slider = addPictureObject(panel, std::string(rows[i].name) + "Slider", {540, y + 40, 900, 60},
                                               "Images/MainMenu/slider");
        slider.blocksTaps = true;  // a finger on it reaches the slider, not the panel
        Slider& s = slider.addSlider();
        s.minValue = CustomNightmareSettings::kSliderMin;
        s.maxValue = CustomNightmareSettings::kSliderMax;
        s.wholeNumbers = true;
        settings.*rows[i].slider = &s;
        Text& shown =
            *addTextObject(panel, std::string(rows[i].name) + "Value", {1480, y + 40, 120, 60}, "0", 48).text();
        s.onValueChanged.push_back([&shown](float v) { shown.text = std::to_string(static_cast<int>(v)); });
    }

    // Bottom left: the banner stays up while the panel is open and takes the bottom right.
    SceneObject& back = addButtonObject(panel, "Back", {160, 900, 320, 120}, "Images/MainMenu/back button");
    back.setRole(ControlRole::Back);
    back.button()->addListener([&settings] { settings.Back(); });
    SceneObject& apply = addButtonObject(panel, "Apply", {560, 900, 320, 120}, "Images/MainMenu/apply button");
    apply.button()->addListener([&settings] { settings.Apply(); });
}

}  // namespace

void buildStartScene(SceneObject& root, Engine& engine) {
    // The facade first, so that it has set up the networks when the menu asks for its banner.
    AdsManager& ads = addObject(root, "AdsManager", {}).addScript<AdsManager>();
    // Outside the menu panel, so that hiding the panel does not stop its routines.
    SceneObject& holder = addObject(root, "StartSceneController", {});
    AudioPlayer& theme = holder.addAudio();
    theme.clip = engine.loadClip("audio/menu/theme");
    theme.bus = AudioBus::Music;
    auto& controller = holder.addScript<StartSceneController>();
    controller.adsManager = &ads;

    buildMenuPanel(root, controller);
    buildDifficultyPanel(root, controller);
    buildNewspaper(root, controller);
    buildCustomPanel(root, controller);
}

}  // namespace qm
