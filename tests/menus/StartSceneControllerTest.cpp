// The main menu as the player meets it: which entries are open, choosing a night and a
// difficulty, the newspaper, the other modes, the language list, the theme and the
// flickering picture.
#include "menus/StartSceneController.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "MenuTestSupport.h"
#include "settings/Languages.h"
#include "settings/Localization.h"

namespace qm::test {
namespace {

// Plays the main menu on a headless engine and checks what the player sees, hears and causes.
// Tests seed progress or language in store.inner, openMenu loads the scene, and taps or direct
// calls on the controller follow; results are read from scene objects, the recorded sounds,
// banners and writes, and the name of the active scene. A tap that finds its target plays one
// frame, and so does sceneAfterTheFrame, while the theme and picture tests move the clock with
// runUntil. Parameters::Difficulty is shared static state, so tests of the difficulty buttons
// first set it to another value.
constexpr const char* kCameraSwitch = "audio/office/camera switch";
constexpr const char* kPictureSwitch = "Images/MainMenu/main screen image switch";
constexpr const char* kTheme = "audio/menu/theme";

class StartScene : public MenuTest {
protected:
    StartSceneController& openMenu() {
        startScene("StartScene");
        return script<StartSceneController>("StartSceneController");
    }

    // The gated entries (nights 1 to 7, endless, custom) that take taps.
    std::vector<int> openEntries() const {
        std::vector<int> open;
        SceneObject& canvas = object("canvas");
        for (int i = 0; i < StartSceneController::kGatedEntries; ++i) {
            // Relies on the gated entries being the canvas's first children in order, so the index
            // is the entry: 0 is the first night, 6 the seventh, 7 endless and 8 custom.
            if (canvas.childAt(static_cast<std::size_t>(i)).button()->interactable) open.push_back(i);
        }
        return open;
    }

    void chooseLanguage(StartSceneController& menu, const std::string& name) {
        menu.dropdown->select(menu.dropdown->indexOf(name));
    }

    const std::string& mainPicture() const { return object("canvas/Main").picture()->path; }
};

std::vector<int> upTo(int last) {
    std::vector<int> v;
    for (int i = 0; i <= last; ++i) v.push_back(i);
    return v;
}

struct Progress {
    std::optional<std::int32_t> stored;  // "MaxCompletedLevel", none on a fresh install
    std::vector<int> open;
};

void PrintTo(const Progress& p, std::ostream* os) {
    if (p.stored) *os << "MaxCompletedLevel " << *p.stored;
    else *os << "no MaxCompletedLevel";
}

class EntriesByProgress : public StartScene, public ::testing::WithParamInterface<Progress> {};

TEST_P(EntriesByProgress, opensTheEntriesUpToTheStoredProgress) {
    // An empty optional leaves the key unset, which is not the same case as a stored 0, though
    // both open only the first night.
    if (GetParam().stored) storeProgress(*GetParam().stored);
    openMenu();
    EXPECT_EQ(openEntries(), GetParam().open);
    EXPECT_TRUE(object("canvas/Extras").button()->interactable);
}

// Progress is the index of the last open entry. Numbers above 8 open the same nine entries as 8,
// and negative ones still leave the first night open.
INSTANTIATE_TEST_SUITE_P(StartScene, EntriesByProgress,
                         ::testing::Values(Progress{std::nullopt, {0}}, Progress{0, {0}}, Progress{3, upTo(3)},
                                           Progress{7, upTo(7)}, Progress{8, upTo(8)},
                                           // A won custom night stores its own build index.
                                           Progress{9, upTo(8)}, Progress{99, upTo(8)}, Progress{INT_MAX, upTo(8)},
                                           // Hand-edited or from an older build.
                                           Progress{-3, {0}}, Progress{INT_MIN, {0}}),
                         [](const auto& info) {
                             const auto& stored = info.param.stored;
                             if (!stored) return std::string("freshInstall");
                             // Widened to 64 bits first, because the absolute value of INT_MIN
                             // does not fit an int; it comes out as minus2147483648, and 3 as
                             // stored3.
                             return (*stored < 0 ? "minus" : "stored") + std::to_string(std::abs(int64_t{*stored}));
                         });

TEST_F(StartScene, aLockedNightIgnoresTheTap) {
    openMenu();
    // With an empty store only entry 0 is open, so the second night is locked.
    tap("canvas/Night2");
    EXPECT_FALSE(shown("DifficultyButtons"));
    EXPECT_TRUE(playTimes(kCameraSwitch).empty());

    // The same tap on an open night does show the panel and click, so the silence above comes from
    // the lock.
    tap("canvas/Night1");
    EXPECT_TRUE(shown("DifficultyButtons"));
    EXPECT_EQ(playTimes(kCameraSwitch).size(), 1u);
}

struct NightChoice {
    int night;
    const char* button;
    DifficultyLevel difficulty;
};

void PrintTo(const NightChoice& c, std::ostream* os) { *os << "night " << c.night << ", " << c.button; }

class ChoosingANight : public StartScene, public ::testing::WithParamInterface<NightChoice> {};

TEST_P(ChoosingANight, showsItsNewspaperAndStartsItFromTheNewspapersButton) {
    const NightChoice& choice = GetParam();
    storeProgress(7);
    openMenu();
    // Starts from a level other than the expected one, so that the check further down fails if the
    // button sets nothing.
    Parameters::Difficulty = choice.difficulty == DifficultyLevel::Hard ? DifficultyLevel::Easy : DifficultyLevel::Hard;
    store.writes.clear();
    EXPECT_EQ(ads.showing(), Banners{BannerAnchor::BottomRight});

    ASSERT_TRUE(tap("canvas/Night" + std::to_string(choice.night)));
    EXPECT_TRUE(shown("DifficultyButtons"));
    EXPECT_FALSE(shown("newspaper"));

    ASSERT_TRUE(tap(std::string("DifficultyButtons/") + choice.button));
    EXPECT_FALSE(shown("DifficultyButtons"));
    EXPECT_TRUE(shown("newspaper"));
    EXPECT_EQ(object("newspaper").picture()->path, "Images/Newspapers/" + std::to_string(choice.night));
    EXPECT_EQ(Parameters::Difficulty, choice.difficulty);
    EXPECT_TRUE(store.writes.empty()) << "the difficulty lasts only for this run";
    EXPECT_TRUE(ads.showing().empty()) << "the newspaper takes the banner down";
    const auto clicks = driver.playsOf(kCameraSwitch);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_TRUE(clicks[0].heard && clicks[1].heard);

    // The night waits for the newspaper's button.
    EXPECT_EQ(sceneAfterTheFrame(), "StartScene");
    ASSERT_TRUE(tap("newspaper/StartNightButton"));
    EXPECT_EQ(sceneAfterTheFrame(), "Night" + std::to_string(choice.night));
}

INSTANTIATE_TEST_SUITE_P(StartScene, ChoosingANight,
                         ::testing::Values(NightChoice{1, "Easy", DifficultyLevel::Easy},
                                           NightChoice{3, "Normal", DifficultyLevel::Normal},
                                           NightChoice{7, "Hard", DifficultyLevel::Hard}),
                         [](const auto& info) {
                             return "night" + std::to_string(info.param.night) + info.param.button;
                         });

TEST_F(StartScene, aDifficultyOtherThanTwoOrThreeIsEasy) {
    const struct {
        int passed;
        DifficultyLevel difficulty;
    } cases[] = {{0, DifficultyLevel::Easy}, {1, DifficultyLevel::Easy}, {2, DifficultyLevel::Normal},
                 {3, DifficultyLevel::Hard}, {7, DifficultyLevel::Easy}, {-1, DifficultyLevel::Easy}};
    StartSceneController& menu = openMenu();
    // The numbers go straight to the controller, so values outside the usual three can be tried; a
    // night is chosen first, as in play.
    menu.SelectNight(1);
    for (const auto& c : cases) {
        // Set before each call, or a call that did nothing could pass on the level left by the
        // case before, as 0 and 1 both expect Easy.
        Parameters::Difficulty = c.difficulty == DifficultyLevel::Hard ? DifficultyLevel::Easy : DifficultyLevel::Hard;
        menu.SelectDifficultyLevel(c.passed);
        EXPECT_EQ(Parameters::Difficulty, c.difficulty) << "passed " << c.passed;
    }
}

TEST_F(StartScene, theDifficultyPanelAndTheNewspaperCoverTheMenu) {
    storeProgress(8);
    openMenu();
    tap("canvas/Night2");
    // tap returns false when something else takes the finger or the target is hidden; either way
    // the menu entry must not react.
    EXPECT_FALSE(tap("canvas/Custom"));
    EXPECT_FALSE(tap("canvas/Night5"));
    EXPECT_FALSE(shown("CustomNightmareSettings"));

    tap("DifficultyButtons/Normal");
    EXPECT_FALSE(tap("canvas/Endless"));
    EXPECT_FALSE(tap("canvas/Extras"));
    EXPECT_EQ(sceneAfterTheFrame(), "StartScene");
    // Still night 2: the tap aimed at Night5 while the panel was up did not change the choice.
    EXPECT_EQ(object("newspaper").picture()->path, "Images/Newspapers/2");
}

TEST_F(StartScene, theEndlessNightStartsAtOnceWithTheDifficultyOfThisRun) {
    storeProgress(7);
    openMenu();
    Parameters::Difficulty = DifficultyLevel::Normal;
    ASSERT_TRUE(tap("canvas/Endless"));
    // Unlike a night or the extras, this entry makes no click.
    EXPECT_TRUE(playTimes(kCameraSwitch).empty());
    EXPECT_TRUE(ads.showing().empty());
    EXPECT_EQ(sceneAfterTheFrame(), "EndlessNight");
    EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Normal);
}

TEST(FreshStart, theProgramStartsAtEasy) {
    // In a process of its own, started afresh: nothing has run yet that sets the difficulty.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style runs the program again for this check alone. The child compares the
    // starting value and reports the result as its exit code, 0 for Easy.
    EXPECT_EXIT(std::exit(Parameters::Difficulty == DifficultyLevel::Easy ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

struct StraightAfterTheStart {
    const char* what;
    std::vector<const char*> taps;
    const char* scene;
};

class AFreshRun : public StartScene, public ::testing::WithParamInterface<StraightAfterTheStart> {};

// Without a difficulty button, the custom and the endless night of a fresh run are Easy.
TEST_P(AFreshRun, playsTheModesAtEasyUntilADifficultyIsChosen) {
    // Opens both modes: endless is entry 7 and custom is entry 8.
    storeProgress(8);
    openMenu();
    for (const char* path : GetParam().taps) ASSERT_TRUE(tap(path)) << path;
    EXPECT_EQ(sceneAfterTheFrame(), GetParam().scene);
    EXPECT_EQ(Parameters::Difficulty, DifficultyLevel::Easy);
}

INSTANTIATE_TEST_SUITE_P(StartScene, AFreshRun,
                         ::testing::Values(StraightAfterTheStart{"endless", {"canvas/Endless"}, "EndlessNight"},
                                           StraightAfterTheStart{"custom",
                                                                 {"canvas/Custom", "CustomNightmareSettings/Apply"},
                                                                 "CustomNightmare"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(StartScene, theExtrasButtonClicksAndOpensTheExtras) {
    openMenu();
    ASSERT_TRUE(tap("canvas/Extras"));
    EXPECT_EQ(playTimes(kCameraSwitch).size(), 1u);
    EXPECT_EQ(sceneAfterTheFrame(), "MenuExtras");
    EXPECT_EQ(ads.showing(), Banners{BannerAnchor::BottomCenter}) << "the menu's banner went first";
}

TEST_F(StartScene, theCustomNightButtonSwapsTheMenuForItsPanelAndBackReturns) {
    storeProgress(8);
    openMenu();
    ASSERT_TRUE(tap("canvas/Custom"));
    EXPECT_FALSE(shown("canvas"));
    EXPECT_TRUE(shown("CustomNightmareSettings"));
    // The panel belongs to the menu's scene: a further frame loads nothing, and the banner stays
    // up.
    EXPECT_EQ(sceneAfterTheFrame(), "StartScene");
    EXPECT_EQ(ads.showing(), Banners{BannerAnchor::BottomRight});

    ASSERT_TRUE(tap("CustomNightmareSettings/Back"));
    EXPECT_TRUE(shown("canvas"));
    EXPECT_FALSE(shown("CustomNightmareSettings"));
}

struct Translation {
    // The id above names the test in plain letters, because a language's own name, such as हिन्दी,
    // is not allowed there.
    const char* id;
    const char* language;
    const char* firstNight;
    const char* endless;
};

void PrintTo(const Translation& t, std::ostream* os) { *os << t.id; }

class ChoosingALanguage : public StartScene, public ::testing::WithParamInterface<Translation> {};

TEST_P(ChoosingALanguage, storesItAndTranslatesTheMenuAtOnce) {
    StartSceneController& menu = openMenu();
    // Nothing is stored and the device speaks English, so the menu must start in English or the
    // change would prove little.
    ASSERT_EQ(text("canvas/Night1/Label"), "1st Night");
    chooseLanguage(menu, GetParam().language);
    EXPECT_EQ(text("canvas/Night1/Label"), GetParam().firstNight);
    EXPECT_EQ(text("canvas/Endless/Label"), GetParam().endless);
    EXPECT_EQ(store.getString(keys::kLanguage), GetParam().language);
    EXPECT_TRUE(shown("canvas"));
}

INSTANTIATE_TEST_SUITE_P(StartScene, ChoosingALanguage,
                         ::testing::Values(Translation{"Spanish", "Español", "1ra noche", "Pesadilla sin fin"},
                                           Translation{"Russian", "русский", "1-я ночь", "Бесконечный кошмар"},
                                           Translation{"Hindi", "हिन्दी", "पहली रात", "अंतहीन दुःस्वप्न"}),
                         [](const auto& info) { return std::string(info.param.id); });

TEST_F(StartScene, theLanguageListOffersTheEightLanguagesByName) {
    StartSceneController& menu = openMenu();
    const std::vector<std::string> expected(languageNames().begin(), languageNames().end());
    EXPECT_EQ(menu.dropdown->options, expected);
    EXPECT_EQ(menu.dropdown->options.front(), "English");
    EXPECT_EQ(menu.dropdown->options.back(), "हिन्दी");
}

TEST_F(StartScene, opensOnTheStoredLanguage) {
    store.inner.setString(keys::kLanguage, "Español");
    StartSceneController& menu = openMenu();
    EXPECT_EQ(menu.dropdown->selectedText(), "Español");
    EXPECT_EQ(text("canvas/Extras/Label"), "Información");
    EXPECT_EQ(store.getString(keys::kLanguage), "Español");
}

TEST_F(StartScene, aStoredLanguageThatIsNoOptionKeepsTheListAndTheLanguage) {
    store.inner.setString(keys::kLanguage, "english");
    StartSceneController& menu = openMenu();
    // The match is exact: english with a small e is not the option English. Position 0 is merely
    // where the list rests, and the language stays the stored word, which has no texts, so the
    // label is empty.
    EXPECT_EQ(menu.dropdown->value(), 0);
    EXPECT_EQ(Parameters::Localization().Language(), "english");
    EXPECT_TRUE(store.writes.empty());
    EXPECT_EQ(text("canvas/Night1/Label"), "");

    chooseLanguage(menu, "Português");
    EXPECT_EQ(text("canvas/Night1/Label"), "1ª noite");
}

TEST_F(StartScene, changingTheLanguageBehindTheCustomPanelLeavesThePanelInFront) {
    storeProgress(8);
    StartSceneController& menu = openMenu();
    tap("canvas/Custom");
    // The choice goes through the controller, as a finger could not reach the list behind the
    // panel.
    chooseLanguage(menu, "Español");
    EXPECT_FALSE(shown("canvas"));
    EXPECT_TRUE(shown("CustomNightmareSettings"));

    tap("CustomNightmareSettings/Back");
    // Read only now that Back has shown the canvas: the labels must have followed a change made
    // while it was hidden.
    EXPECT_EQ(text("canvas/Night1/Label"), "1ra noche");
}

TEST_F(StartScene, theThemeStartsAgainEveryEightSecondsOverTheMenuSounds) {
    openMenu();
    tap("canvas/Night1");  // a click on the same player
    driver.runUntil(7.95);
    EXPECT_EQ(playTimes(kTheme), std::vector<double>({0.0}));
    driver.runUntil(8.0);
    EXPECT_EQ(playTimes(kTheme), std::vector<double>({0.0, 8.0}));
    driver.runUntil(24.0);
    // The run includes its end, so the play due at 24 counts: four starts, at 0, 8, 16 and 24.
    EXPECT_EQ(playTimes(kTheme), std::vector<double>({0.0, 8.0, 16.0, 24.0}));
    for (const PlayRecord& p : driver.playsOf(kTheme)) {
        EXPECT_EQ(p.kind, PlayKind::OneShot);
        EXPECT_TRUE(p.heard);
    }
}

TEST_F(StartScene, thePictureSwitchesForThreeSecondsWithItsSound) {
    openMenu();
    driver.runUntil(2.95);
    // The first picture holds until 3 and the second from 3 to 6; each pair of checks straddles a
    // change.
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu1");
    EXPECT_TRUE(playTimes(kPictureSwitch).empty());
    driver.runUntil(3.0);
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu2");
    EXPECT_EQ(playTimes(kPictureSwitch), std::vector<double>({3.0}));
    driver.runUntil(5.95);
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu2");
    driver.runUntil(6.0);
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu1");
}

TEST_F(StartScene, thePictureComesBackEveryNineToThirteenSeconds) {
    openMenu();
    driver.runUntil(60);
    const std::vector<double> switches = playTimes(kPictureSwitch);
    // With gaps of at most 13 the switches come by 3, 16, 29, 42 and 55 at the latest, so 60
    // seconds must hold at least five; asking for four also gives the loop below gaps to check.
    ASSERT_GE(switches.size(), 4u);
    EXPECT_DOUBLE_EQ(switches[0], 3.0);
    for (std::size_t i = 1; i < switches.size(); ++i) {
        const double gap = switches[i] - switches[i - 1];
        // The small margin absorbs rounding in the frame times.
        EXPECT_GE(gap, 9.0 - 1e-6);
        EXPECT_LE(gap, 13.0 + 1e-6);
    }
    // The next switch, too, shows the second picture for three seconds.
    while (playTimes(kPictureSwitch).size() == switches.size()) driver.step();
    // The loop above stopped at the first frame with a new entry, so the last time is that of the
    // switch just made.
    const double at = playTimes(kPictureSwitch).back();
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu2");
    driver.runUntil(at + 2.95);
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu2");
    // This switch can fall at an uneven time, so the change back is allowed one frame beyond the
    // three seconds.
    driver.runUntil(at + 3.0 + driver.dt());
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu1");
}

TEST_F(StartScene, theMusicAndThePictureCarryOnWhileTheCustomPanelIsOpen) {
    storeProgress(8);
    openMenu();
    // The panel opens at about 1.0, before the first switch at 3, so the switch itself happens
    // with the canvas hidden.
    driver.runUntil(1.0);
    tap("canvas/Custom");
    driver.runUntil(8.0);
    EXPECT_EQ(playTimes(kTheme), std::vector<double>({0.0, 8.0}));
    // The earliest second switch is 3 + 9 = 12, past the 8 seconds played. The first one ended at
    // 6, so the first picture is back.
    EXPECT_EQ(playTimes(kPictureSwitch), std::vector<double>({3.0}));
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu1");
}

TEST_F(StartScene, reportsTheMenuOpenOnceItIsReady) {
    store.inner.setString(keys::kLanguage, "Español");
    storeProgress(2);
    std::vector<int> openAtReport;
    std::vector<Write> writesAtReport;
    std::string labelAtReport;
    std::size_t themesAtReport = 0;
    Banners bannersAtReport;
    // Set before the menu opens, because the event is sent while openMenu runs. The state is
    // copied at that moment; read afterwards, it could not show what was ready when the event went
    // out.
    analytics.onEvent = [&](const std::string& name) {
        if (name != "Open Start Scene") return;
        openAtReport = openEntries();
        writesAtReport = store.writes;
        labelAtReport = text("canvas/Night1/Label");
        themesAtReport = playTimes(kTheme).size();
        bannersAtReport = ads.showing();
    };
    openMenu();
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, "Open Start Scene");
    EXPECT_TRUE(analytics.events[0].values.empty());
    EXPECT_EQ(openAtReport, upTo(2));
    // The menu writes the stored language back once while opening. The progress is missing from
    // the list because storeProgress goes past the recording.
    EXPECT_EQ(writesAtReport, std::vector<Write>({{"Language", std::string("Español")}}));
    EXPECT_EQ(labelAtReport, "1ra noche");
    EXPECT_EQ(themesAtReport, 1u);
    EXPECT_EQ(bannersAtReport, Banners{BannerAnchor::BottomRight});
}

TEST_F(StartScene, missingPicturesLeaveTheirWidgetsEmptyAndTheMenuWorking) {
    resources.missing = {"Images/Newspapers/4", "Images/MainMenu/MainMenu2"};
    storeProgress(3);
    openMenu();
    tap("canvas/Night4");
    tap("DifficultyButtons/Easy");
    EXPECT_TRUE(shown("newspaper"));
    EXPECT_EQ(object("newspaper").picture()->path, "");
    driver.runUntil(3.0);
    // At 3 the missing second picture leaves the widget empty, and at 6 the first must return, so
    // one failed load does not stop the switching.
    EXPECT_EQ(mainPicture(), "");
    driver.runUntil(6.0);
    EXPECT_EQ(mainPicture(), "Images/MainMenu/MainMenu1");
    tap("newspaper/StartNightButton");
    EXPECT_EQ(sceneAfterTheFrame(), "Night4");
}

}  // namespace
}  // namespace qm::test
