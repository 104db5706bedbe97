// The main menu: the game's title over the nights and the further gated entries on the
// left, the main picture on the right, the language list at the bottom left (the banner
// takes the bottom right), and the difficulty panel, the newspaper and the custom-night
// panel hidden over them. A gated entry shows a lock while it cannot be pressed, and a
// night its marks for the difficulties it was won on, as the front end remembers them.
#include <string>

#include "menus/CustomNightmareSettings.h"
#include "menus/StartSceneController.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"
#include "services/AdsManager.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/Languages.h"
#include "settings/text/Placeholders.h"

namespace qm {

namespace {

constexpr Rect kFullScreen{0, 0, kLogicalWidth, kLogicalHeight};
constexpr float kEntryWidth = 420;
constexpr float kEntryHeight = 88;
constexpr float kEntryStep = 100;
constexpr float kTop = 170;  // under the title
constexpr float kNightColumn = 80;
constexpr float kModeColumn = 540;
constexpr float kBestLine = 48;  // the best endless time, under its button

// The night keys as the text tables spell them; the third night's button has a key of
// its own, since the tables' "3th night" reads "3th Night" in English.
constexpr const char* kNightKeys[] = {"1st night", "2nd night", "ui.menu.night3", "4th night",
                                      "5th night", "6th night", "7th night"};

// The difficulties as the office counts them, and the names of their marks and texts.
struct DifficultyLook {
    const char* name;
    const char* mark;
    const char* key;
};
constexpr DifficultyLook kDifficulties[] = {
    {"Easy", "Images/MainMenu/mark easy", "ui.difficulty.easy"},
    {"Normal", "Images/MainMenu/mark normal", "ui.difficulty.normal"},
    {"Hard", "Images/MainMenu/mark hard", "ui.difficulty.hard"},
};

Rect entryRect(float column, int row) {
    return {column, kTop + kEntryStep * static_cast<float>(row), kEntryWidth, kEntryHeight};
}
// The right-hand column: the endless night's best time takes a line under its button.
Rect modeRect(int row) {
    Rect r = entryRect(kModeColumn, row);
    if (row > 0) r.y += kBestLine;
    return r;
}

// A menu button whose label shows the translation of `key`; `status` keeps the right end
// of the button clear for a lock or marks.
SceneObject& addLabelledButton(SceneObject& parent, std::string name, Rect rect, const char* key, float status = 0) {
    SceneObject& button = addButtonObject(parent, std::move(name), rect, "Images/MainMenu/button");
    // Inside the picture's frame (12 pixels in), where a line of 40 pixels fits.
    addTranslatedText(button, "Label", {20, 18, rect.w - 40 - status, rect.h - 28}, key, 40);
    return button;
}

// The right end of a gated entry: a lock while it cannot be pressed (the front end
// shows it), and for a night, one mark per difficulty lit once it was won on it. The
// lock lies over the marks' middle, or at the button's end where there are none.
constexpr float kStatusWidth = 104;  // marks
constexpr float kLockWidth = 62;     // a lock alone
void addStatus(SceneObject& button, int entry) {
    const float w = button.size.x;
    const float lockX = entry < 0 ? w - kLockWidth + 4 : w - kStatusWidth + 32;
    SceneObject& lock = addPictureObject(button, "Lock", {lockX, 20, 40, 48}, "Images/MainMenu/lock");
    lock.progress = {ProgressRole::Lock, entry};
    if (entry < 0) return;
    for (int d = 0; d < 3; ++d) {
        SceneObject& mark =
            addPictureObject(button, std::string("Won") + kDifficulties[d].name,
                             {w - kStatusWidth + 2 + 30 * static_cast<float>(d), 16, 30, 56}, kDifficulties[d].mark);
        mark.progress = {ProgressRole::WonMark, entry, d};
    }
}

void addLanguageList(SceneObject& parent, Rect rect) {
    SceneObject& list = addPictureObject(parent, "Language", rect, "Images/MainMenu/language list");
    list.blocksTaps = true;  // a finger on it reaches the list, not what lies under it
    list.setRole(ControlRole::Language);
    Dropdown& dropdown = list.addDropdown();
    for (std::string_view name : languageNames()) dropdown.options.emplace_back(name);
}

void buildMenuPanel(SceneObject& root, Engine& engine, StartSceneController& controller) {
    SceneObject& canvas = addObject(root, "canvas", kFullScreen);
    controller.canvas = &canvas;

    // The gated entries come first, in this order: the controller unlocks them by index.
    for (int night = 1; night <= 7; ++night) {
        const std::string name = "Night" + std::to_string(night);
        SceneObject& b =
            addLabelledButton(canvas, name, entryRect(kNightColumn, night - 1), kNightKeys[night - 1], kStatusWidth);
        addStatus(b, engine.sceneIndex(name));
        b.button()->addListener([&controller, night] { controller.SelectNight(night); });
    }
    SceneObject& endless = addLabelledButton(canvas, "Endless", modeRect(0), "Endless Nightmare", kLockWidth);
    addStatus(endless, -1);
    endless.button()->addListener([&controller] { controller.StartEndlessNight(); });
    SceneObject& custom = addLabelledButton(canvas, "Custom", modeRect(1), "ui.menu.custom", kStatusWidth);
    addStatus(custom, engine.sceneIndex("CustomNightmare"));
    custom.button()->addListener([&controller] { controller.OpenCustomNightmareSettings(); });
    for (int i = 0; i < StartSceneController::kGatedEntries; ++i) {
        canvas.childAt(static_cast<std::size_t>(i)).button()->interactable = false;
    }

    SceneObject& extras = addLabelledButton(canvas, "Extras", modeRect(2), "info");
    extras.button()->addListener([&controller] { controller.openMenuExtras(); });

    addLanguageList(canvas, {kNightColumn, 900, kEntryWidth, 90});
    controller.dropdown = canvas.child("Language")->dropdown();

    SceneObject& main = addPictureObject(canvas, "Main", {1000, 60, 860, 860}, "Images/MainMenu/MainMenu1");
    controller.main = main.picture();

    // Last, so the entries before it keep their places: the front end's options, which it
    // opens itself (the game has nothing to do for it); the title with the house quill
    // over the entries, and the endless night's best time, which the front end writes.
    addLabelledButton(canvas, "Options", modeRect(3), "ui.menu.options").setRole(ControlRole::Options);
    addPictureObject(canvas, "TitleMark", {kNightColumn, 34, 64, 104}, "Images/MainMenu/quill");
    SceneObject& title =
        addTranslatedText(canvas, "Title", {kNightColumn + 76, 40, 804, 96}, "ui.game.title", 76, TextAlign::Left);
    title.text()->bold = true;
    const Rect under = modeRect(0);
    SceneObject& best = addTextObject(canvas, "BestEndless", {under.x, under.y + under.h + 4, under.w, 40}, "", 30);
    best.text()->align = TextAlign::Center;
    best.text()->wrap = false;
    best.progress = {ProgressRole::BestTime};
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
    // After the buttons: the title in the panel's band, and under each feather its name
    // and whether the night just picked was won on it (the front end writes that).
    addTranslatedText(panel, "Title", {540, 336, 840, 50}, "ui.difficulty.title", 38);
    for (int i = 0; i < 3; ++i) {
        const float x = 520 + 300 * static_cast<float>(i);
        addTranslatedText(panel, std::string(kDifficulties[i].name) + "Name", {x, 672, 280, 44}, kDifficulties[i].key,
                          34);
        SceneObject& note =
            addTextObject(panel, std::string(kDifficulties[i].name) + "Note", {x, 716, 280, 34}, "", 24);
        note.text()->align = TextAlign::Center;
        note.text()->wrap = false;
        note.progress = {ProgressRole::ChosenNote, -1, i};
    }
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

// One row of the custom-night panel: the enemy's (or the toys') picture, its toggle, its
// name and, for an enemy, its slider with the value beside it.
struct PanelRow {
    const char* name;
    const char* icon;
    const char* key;
    Toggle* CustomNightmareSettings::*toggle;
    Slider* CustomNightmareSettings::*slider;  // null for the toys
};

// Where the panel's picture draws each row.
float rowTop(int row) { return 130 + 150 * static_cast<float>(row); }

// "5 / 20" in the player's language.
std::string sliderValue(float value) {
    const std::string shown = std::to_string(static_cast<int>(value));
    const std::string max = std::to_string(static_cast<int>(CustomNightmareSettings::kSliderMax));
    const text::Placeholder values[] = {{"value", shown}, {"max", max}};
    return text::fillIn(Parameters::Localization().localize("ui.custom.value"), values);
}

// A button of the panel: its glyph at the left end, its label beside it.
SceneObject& addPanelButton(SceneObject& panel, const char* name, Rect rect, const char* picture, const char* key) {
    SceneObject& button = addButtonObject(panel, name, rect, picture);
    addTranslatedText(button, "Label", {124, 34, rect.w - 140, 52}, key, 40);
    return button;
}

void buildCustomPanel(SceneObject& root, StartSceneController& controller) {
    SceneObject& panel =
        addPictureObject(root, "CustomNightmareSettings", kFullScreen, "Images/MainMenu/custom night panel");
    panel.blocksTaps = true;
    panel.hide();
    controller.CustomNightmareSettings = &panel;
    auto& settings = panel.addScript<CustomNightmareSettings>();
    settings.MainCanvas = controller.canvas;

    const PanelRow rows[] = {
        {"Bert", "Images/Info/Bert1", "ui.custom.bert", &CustomNightmareSettings::BertToggle,
         &CustomNightmareSettings::BertSlider},
        {"Ronald", "Images/Info/Ronald1", "ui.custom.ronald", &CustomNightmareSettings::RonaldToggle,
         &CustomNightmareSettings::RonaldSlider},
        {"Polly", "Images/Info/Polly1", "ui.custom.polly", &CustomNightmareSettings::PollyToggle,
         &CustomNightmareSettings::PollySlider},
        {"Garry", "Images/Info/Garry1", "ui.custom.garry", &CustomNightmareSettings::GarryToggle,
         &CustomNightmareSettings::GarrySlider},
        {"Toys", "Images/MainMenu/toys icon", "ui.custom.toys", &CustomNightmareSettings::ToysToggle, nullptr},
    };
    // Toggles first, then sliders, then the buttons, then the texts.
    for (int i = 0; i < 5; ++i) {
        const float y = rowTop(i);
        // The birds' pictures are the extras' wide buttons; the toys have a square icon.
        const Rect icon = i < 4 ? Rect{140, y + 5, 200, 130} : Rect{160, y, 140, 140};
        addPictureObject(panel, std::string(rows[i].name) + "Icon", icon, rows[i].icon);
        SceneObject& toggle = addPictureObject(panel, std::string(rows[i].name) + "Toggle", {360, y + 20, 100, 100},
                                               "Images/MainMenu/toggle");
        toggle.blocksTaps = true;  // a tap flips it
        settings.*rows[i].toggle = &toggle.addToggle();
    }
    for (int i = 0; i < 4; ++i) {
        const float y = rowTop(i);
        SceneObject& slider = addPictureObject(panel, std::string(rows[i].name) + "Slider", {720, y + 40, 720, 60},
                                               "Images/MainMenu/slider");
        slider.blocksTaps = true;  // a finger on it reaches the slider, not the panel
        Slider& s = slider.addSlider();
        s.minValue = CustomNightmareSettings::kSliderMin;
        s.maxValue = CustomNightmareSettings::kSliderMax;
        s.wholeNumbers = true;
        settings.*rows[i].slider = &s;
        Text& shown =
            *addTextObject(panel, std::string(rows[i].name) + "Value", {1460, y + 46, 160, 52}, sliderValue(0), 36)
                 .text();
        shown.align = TextAlign::Center;
        shown.wrap = false;
        s.onValueChanged.push_back([&shown](float v) { shown.text = sliderValue(v); });
    }

    // Bottom left: the banner stays up while the panel is open and takes the bottom right.
    SceneObject& back =
        addPanelButton(panel, "Back", {160, 900, 320, 120}, "Images/MainMenu/back button", "ui.common.back");
    back.setRole(ControlRole::Back);
    back.button()->addListener([&settings] { settings.Back(); });
    SceneObject& apply =
        addPanelButton(panel, "Apply", {560, 900, 320, 120}, "Images/MainMenu/apply button", "ui.custom.start");
    apply.button()->addListener([&settings] { settings.Apply(); });

    // The title in the band at the top, the sliders' heading, and each row's name.
    SceneObject& title = addTranslatedText(panel, "Title", {380, 36, 1020, 56}, "ui.custom.title", 44);
    title.text()->bold = true;
    addTranslatedText(panel, "SliderHeading", {720, 96, 720, 34}, "ui.custom.aggression", 26);
    for (int i = 0; i < 5; ++i) {
        addTranslatedText(panel, std::string(rows[i].name) + "Name", {490, rowTop(i) + 44, 220, 52}, rows[i].key, 36,
                          TextAlign::Left);
    }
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

    buildMenuPanel(root, engine, controller);
    buildDifficultyPanel(root, controller);
    buildNewspaper(root, controller);
    buildCustomPanel(root, controller);
}

}  // namespace qm
