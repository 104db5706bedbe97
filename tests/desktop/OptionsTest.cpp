// The players' options on the desktop: the panel worked by keys and by the mouse, the
// first-start warning, and the captions that follow the sounds heard. None of them
// touches the game's own settings or moves its clock.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "frontends/desktop/DesktopGame.h"
#include "present/Captions.h"
#include "present/OptionsPanel.h"
#include "scenes/SoundCaptions.h"
#include "settings/Languages.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/text/Placeholders.h"

namespace qm::test {
namespace {

using present::OptionRow;
using present::optionsMinusRect;
using present::optionsPlusRect;
using present::optionsRowRect;

std::optional<std::string_view> captionFor(std::string_view clip) { return present::captionFor(soundCaptions(), clip); }

int rowOf(OptionRow r) { return static_cast<int>(r); }

TEST(Captions, theTellingSoundsHaveALineAndTheOthersNone) {
    EXPECT_EQ(captionFor("audio/enemy voice/polly run"), "ui.caption.pollyRuns");
    EXPECT_EQ(captionFor("audio/enemy voice/polly move"), "ui.caption.servo");
    EXPECT_EQ(captionFor("audio/scare noise/Garry cry"), "ui.caption.cry");
    EXPECT_EQ(captionFor("audio/office/door"), "ui.caption.door");
    EXPECT_EQ(captionFor("audio/office/phone ring"), "ui.caption.phone");
    EXPECT_EQ(captionFor("audio/enemy voice/Fool Voise"), "ui.caption.laugh");
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(captionFor("audio/scare noise/scare noise" + std::to_string(n)), "ui.caption.movement");
    }
    EXPECT_FALSE(captionFor("audio/menu/theme"));
    EXPECT_FALSE(captionFor("audio/office/electricity"));
    EXPECT_FALSE(captionFor("audio/scare noise/scare noise"));
    EXPECT_FALSE(captionFor("audio/scare noise/scare noiseX"));
}

// Plays a clip once through a player of its own on the live scene.
void hear(DesktopRig& rig, const char* clip) {
    SceneObject& o = rig.engine().root()->addChild(std::string("Heard ") + clip);
    AudioPlayer& a = o.addAudio();
    a.clip = rig.engine().loadClip(clip);
    a.playOneShot();
}

TEST(Captions, aTellingSoundShowsItsLineOnlyWhenCaptionsAreOn) {
    DesktopRig rig;
    rig.start("StartScene");
    hear(rig, "audio/office/door");
    EXPECT_EQ(rig.app().caption(), "");  // off by default
    desktop::DesktopPrefs o = rig.app().prefs();
    o.captions = true;
    rig.app().setOptions(o);
    hear(rig, "audio/menu/theme");
    EXPECT_EQ(rig.app().caption(), "");
    hear(rig, "audio/office/door");
    EXPECT_EQ(rig.app().caption(), "[a door slams]");
    o.captions = false;
    rig.app().setOptions(o);
    EXPECT_EQ(rig.app().caption(), "");
}

TEST(OptionsPanel, f2OpensItTheArrowsChangeTheOptionsAndTheGameStandsStillMeanwhile) {
    DesktopRig rig;
    rig.start("StartScene");
    rig.frames(3);
    const auto settingsBefore = rig.stored();
    rig.key(SDL_SCANCODE_F2);
    ASSERT_TRUE(rig.app().optionsOpen());
    const double clock = rig.app().gameClock();
    rig.key(SDL_SCANCODE_LEFT);  // master volume, 100 -> 90
    rig.key(SDL_SCANCODE_LEFT);
    rig.key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(rig.app().optionsPanel().selected(), 1);
    rig.key(SDL_SCANCODE_RIGHT);  // music is full already
    rig.key(SDL_SCANCODE_DOWN);
    rig.key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(rig.app().optionsPanel().selected(), 3);
    rig.key(SDL_SCANCODE_RETURN);  // captions on
    rig.key(SDL_SCANCODE_UP);
    rig.key(SDL_SCANCODE_UP);
    rig.key(SDL_SCANCODE_UP);  // back up to master...
    rig.key(SDL_SCANCODE_UP);  // ...over the top to the language...
    EXPECT_EQ(rig.app().optionsPanel().selected(), rowOf(OptionRow::Language));
    rig.key(SDL_SCANCODE_UP);  // ...and up past full screen and brightness to reduced flashing
    rig.key(SDL_SCANCODE_UP);
    rig.key(SDL_SCANCODE_UP);
    EXPECT_EQ(rig.app().optionsPanel().selected(), 4);
    rig.key(SDL_SCANCODE_SPACE);  // on
    rig.frames(5);
    EXPECT_DOUBLE_EQ(rig.app().gameClock(), clock);
    EXPECT_EQ(rig.app().prefs().masterVolume, 80);
    EXPECT_EQ(rig.app().prefs().musicVolume, 100);
    EXPECT_TRUE(rig.app().prefs().captions);
    EXPECT_TRUE(rig.app().prefs().reducedFlashing);
    rig.key(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(rig.app().optionsOpen());
    EXPECT_EQ(rig.engine().activeSceneName(), "StartScene");  // Esc closed the panel, nothing else
    rig.frames(5);
    EXPECT_GT(rig.app().gameClock(), clock);
    EXPECT_EQ(rig.stored(), settingsBefore);  // the game's settings store is untouched
}

TEST(OptionsPanel, theMenusButtonOpensItAndTheMouseWorksEveryRow) {
    DesktopRig rig;
    rig.start("StartScene");
    rig.clickOn("canvas/Options");
    rig.frame();
    ASSERT_TRUE(rig.app().optionsOpen());
    const int music = rowOf(OptionRow::Music);
    rig.click(optionsMinusRect(music).center());
    rig.click(optionsMinusRect(music).center());
    rig.click(optionsPlusRect(music).center());
    EXPECT_EQ(rig.app().prefs().musicVolume, 90);
    rig.click(optionsRowRect(rowOf(OptionRow::ReducedFlashing)).center());
    EXPECT_TRUE(rig.app().prefs().reducedFlashing);
    rig.click(optionsRowRect(rowOf(OptionRow::ReducedFlashing)).center());
    EXPECT_FALSE(rig.app().prefs().reducedFlashing);
    rig.click({20, 1060});  // outside the panel
    EXPECT_FALSE(rig.app().optionsOpen());
}

TEST(FirstStartWarning, coversTheMenuUntilDismissedAndThenIsSeen) {
    DesktopRig rig(nullptr, 1280, 720, true);
    rig.start("StartScene");
    ASSERT_TRUE(rig.app().warningShown());
    rig.click({960, 540});  // not on Continue: nothing under it is tapped
    rig.frames(2);
    EXPECT_TRUE(rig.app().warningShown());
    EXPECT_EQ(rig.engine().activeSceneName(), "StartScene");
    rig.click(present::warningDismissRect().center());
    EXPECT_FALSE(rig.app().warningShown());
    EXPECT_TRUE(rig.app().prefs().warningSeen);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Every sound a night asks for, in order, with when: the game's side of what is heard.
struct SoundTrace : AudioObserver {
    std::vector<std::string> lines;
    void onPlay(const PlayRecord& r) override {
        lines.push_back(r.clip + " " + std::to_string(static_cast<int>(r.kind)) + " " + std::to_string(r.heard) + " " +
                        std::to_string(r.time));
    }
};

// A scripted stretch of the first night: lights, a door, the monitor and two cameras.
std::vector<std::string> scriptedNight(const desktop::DesktopPrefs* options) {
    DesktopRig rig;
    SoundTrace trace;
    rig.engine().setAudioObserver(&trace);
    if (options) rig.app().setOptions(*options);
    rig.start("Night1");
    const SDL_Scancode script[] = {SDL_SCANCODE_Q, SDL_SCANCODE_A, SDL_SCANCODE_E,     SDL_SCANCODE_SPACE,
                                   SDL_SCANCODE_2, SDL_SCANCODE_5, SDL_SCANCODE_SPACE, SDL_SCANCODE_A};
    for (SDL_Scancode key : script) {
        rig.key(key);
        rig.seconds(1.5);
    }
    rig.seconds(20);
    rig.engine().setAudioObserver(nullptr);
    trace.lines.push_back("clock " + std::to_string(rig.app().gameClock()));
    return trace.lines;
}

TEST(Options, changeNothingInWhatAScriptedNightPlaysOrWhen) {
    desktop::DesktopPrefs everything;
    everything.masterVolume = 30;
    everything.musicVolume = 0;
    everything.effectsVolume = 70;
    everything.captions = true;
    everything.reducedFlashing = true;
    everything.brightness = 80;
    const auto plain = scriptedNight(nullptr);
    ASSERT_GT(plain.size(), 3u);
    EXPECT_EQ(scriptedNight(&everything), plain);
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

TEST(Options, thePanelTheHelpAndTheNoticesSpeakThePlayersLanguage) {
    DesktopRig rig;
    rig.start("Night1");
    Localization& l = Parameters::Localization();
    for (std::string_view language : languageNames()) {
        l.Language(language);
        const std::string master = present::optionName(rowOf(OptionRow::Master));
        EXPECT_EQ(master, l.localize("ui.options.masterVolume")) << language;
        if (language != "English") {
            EXPECT_NE(master, "Master volume") << language;
        }
        const std::string help = rig.app().presenter().helpText();
        EXPECT_EQ(help.rfind(l.localize("ui.help.title"), 0), 0u) << language;
        EXPECT_NE(help.find(l.localize("ui.action.leftDoor")), std::string::npos) << language;
        // The keys and buttons with names in words are named in the language too.
        EXPECT_NE(help.find(l.localize("ui.key.space")), std::string::npos) << language;
        EXPECT_NE(help.find(std::string(l.localize("ui.pad.back"))), std::string::npos) << language;
        EXPECT_EQ(present::defaultKeyName(present::Key::Up), l.localize("ui.key.up")) << language;
        EXPECT_EQ(present::defaultKeyName(present::Key::Pad3),
                  text::fillIn(l.localize("ui.key.keypad"), std::vector<text::Placeholder>{{"n", "3"}}))
            << language;
        EXPECT_EQ(present::defaultKeyName(present::Key::Q), "Q") << language;
        // The share sheet's notices, which it tells in its own fixed words.
        EXPECT_EQ(noticeInLanguage(kCopiedNotice), l.localize("ui.notice.copied")) << language;
        EXPECT_EQ(noticeInLanguage(kCopyFailedNotice), l.localize("ui.notice.copyFailed")) << language;
        if (language != "English") {
            EXPECT_NE(present::defaultKeyName(present::Key::Up), "Up arrow") << language;
        }
    }
    l.Language("English");
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

using present::OptionRow;

void openRow(DesktopRig& rig, OptionRow row) {
    rig.key(SDL_SCANCODE_F2);
    for (int i = 0; i < static_cast<int>(row); ++i) rig.key(SDL_SCANCODE_DOWN);
    ASSERT_EQ(rig.app().optionsPanel().selected(), static_cast<int>(row));
}

std::string storedLanguage(DesktopRig& rig) { return rig.engine().services().store->getString("Language"); }

// The language row works the scene's own list, as a tap there would: its handler stores
// the language and the scene shows it at once.
TEST(Options, theLanguageChangesThroughTheScenesOwnListOutsideANight) {
    for (const char* scene : {"StartScene", "MenuExtras"}) {
        SCOPED_TRACE(scene);
        DesktopRig rig;
        rig.start(scene);
        Dropdown& list = *rig.at(std::string(scene) == "StartScene" ? "canvas/Language" : "Language").dropdown();
        const int before = list.value();
        openRow(rig, OptionRow::Language);
        rig.key(SDL_SCANCODE_RIGHT);
        const std::string chosen = list.options[static_cast<std::size_t>(before + 1)];
        EXPECT_EQ(list.value(), before + 1);
        EXPECT_EQ(storedLanguage(rig), chosen);
        EXPECT_EQ(Parameters::Localization().Language(), chosen);
        EXPECT_EQ(present::optionValue(rig.app().presenter().optionsState(), static_cast<int>(OptionRow::Language)),
                  chosen);
        if (std::string(scene) == "StartScene") {
            EXPECT_EQ(rig.at("canvas/Night1/Label").text()->text, Parameters::Localization().localize("1st night"));
        }
        rig.key(SDL_SCANCODE_LEFT);
        EXPECT_EQ(storedLanguage(rig), "English");
    }
}

TEST(Options, theLanguageStaysDuringANightAndWhereTheListIsHidden) {
    {
        DesktopRig rig;
        rig.start("Night1");
        openRow(rig, OptionRow::Language);
        for (SDL_Scancode key : {SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_RETURN}) rig.key(key);
        rig.click(present::optionsPlusRect(static_cast<int>(OptionRow::Language)).center());
        EXPECT_EQ(storedLanguage(rig), "English");
        const auto state = rig.app().presenter().optionsState();
        EXPECT_FALSE(present::optionChangeable(state, static_cast<int>(OptionRow::Language)));
        EXPECT_EQ(present::optionValue(state, static_cast<int>(OptionRow::Language)),
                  Parameters::Localization().localize("ui.options.languageInNight"));
    }
    // The custom-night panel hides the menu and its list with it.
    DesktopRig rig;
    rig.engine().services().store->setInt("MaxCompletedLevel", 8);  // the custom night is open
    rig.start("StartScene");
    rig.clickOn("canvas/Custom");
    rig.frame();
    ASSERT_TRUE(rig.at("CustomNightmareSettings").activeInHierarchy());
    openRow(rig, OptionRow::Language);
    rig.key(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(storedLanguage(rig), "English");
    EXPECT_FALSE(rig.at("canvas").activeInHierarchy());  // a list's handler would have shown it
}

TEST(Options, theFullScreenRowSwitchesTheWindowAndIsRemembered) {
    DesktopRig rig;
    rig.start("Night1");
    ASSERT_FALSE(rig.app().prefs().fullscreen);
    openRow(rig, OptionRow::Fullscreen);
    rig.key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(rig.app().prefs().fullscreen);
    rig.click(present::optionsRowRect(static_cast<int>(OptionRow::Fullscreen)).center());
    EXPECT_FALSE(rig.app().prefs().fullscreen);
}

// The mean of each channel over the middle of the screen, and whether any pixel there is
// lighter or darker than in the other frame.
struct Compared {
    int lighter = 0, darker = 0;
};
Compared compare(const DesktopRig::Frame& a, const DesktopRig::Frame& b) {
    Compared c;
    for (int y = a.height / 4; y < a.height * 3 / 4; y += 3) {
        for (int x = a.width / 4; x < a.width * 3 / 4; x += 3) {
            for (int shift : {0, 8, 16}) {
                const int pa = static_cast<int>((a.at(x, y) >> shift) & 0xff);
                const int pb = static_cast<int>((b.at(x, y) >> shift) & 0xff);
                c.lighter += pb > pa;
                c.darker += pb < pa;
            }
        }
    }
    return c;
}

TEST(Options, brightnessCurvesTheWholeFrameAndItsMiddleShowsItAsDrawn) {
    DesktopRig rig;
    rig.start("Night1");
    rig.seconds(1);
    const DesktopRig::Frame drawn = rig.capture();
    desktop::DesktopPrefs o = rig.app().prefs();
    o.brightness = 100;
    rig.app().setOptions(o);
    const Compared up = compare(drawn, rig.capture());
    EXPECT_GT(up.lighter, 1000);
    EXPECT_EQ(up.darker, 0);
    o.brightness = 0;
    rig.app().setOptions(o);
    const Compared down = compare(drawn, rig.capture());
    EXPECT_GT(down.darker, 1000);
    EXPECT_EQ(down.lighter, 0);
    // The panel's steps reach it too, and back at the middle the frame is as drawn.
    openRow(rig, OptionRow::Brightness);
    for (int i = 0; i < 5; ++i) rig.key(SDL_SCANCODE_RIGHT);
    rig.key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(rig.app().prefs().brightness, 50);
    const Compared middle = compare(drawn, rig.capture());
    EXPECT_EQ(middle.lighter + middle.darker, 0);
}

}  // namespace
}  // namespace qm::test
