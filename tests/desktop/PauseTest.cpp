// Pausing and backing out on the desktop: the pause menu of every night and what it holds
// still, the layers that pause the game the same way, the way back from the menu's
// difficulty panel and newspaper, quitting a night, and each night's own seed.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "office/GameController.h"
#include "platform/engine/Script.h"
#include "present/PauseLayer.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::test {
namespace {

using present::PauseItem;
using present::pauseItemRect;

// A script dropped into the running scene that counts what the game gives it.
struct Probe : Script {
    // The counts are plain public fields, so a test can copy the whole Probe as its "before" and
    // hold the live one against it later.
    int updates = 0;
    int wakes = 0;
    int focusCalls = 0;
    void start() override { startRoutine(tick()); }
    void update(float) override { ++updates; }
    void onFocus(bool) override { ++focusCalls; }
    // Never ends by itself: each pass hands control back at co_await, without which the loop would
    // hang the frame. Running freely, it adds about ten wakes a second.
    Routine tick() {
        while (true) {
            co_await waitSeconds(0.1);
            ++wakes;
        }
    }
};

// The three frames let the script start and its routine begin before a test takes its first
// counts. The reference points at a script in the running scene, so use it only while that scene
// is up.
Probe& dropProbe(DesktopRig& rig) {
    Probe& probe = rig.engine().root()->addChild("Probe").addScript<Probe>();
    rig.frames(3);
    return probe;
}

// Sends the press alone, with no release after it, straight to the app's event handler, so no real
// gamepad has to be connected.
void padButton(DesktopRig& rig, SDL_GameControllerButton button) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(button);
    rig.app().handleEvent(e);
}

// Ten seconds of the real loop.
void wait(DesktopRig& rig) {
    // 200 steps of 0.05 s make the ten seconds. They go through the app's own step, so it is the
    // app that has to hold the game back, not the test by leaving out frames.
    for (int i = 0; i < 200; ++i) rig.app().step(0.05);
}

// --- What a pause holds still ----------------------------------------------------------

struct Holder {
    // Becomes the last part of the test's name, so it must be unique among the rows and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // Plain function pointers, so the lambdas in the table can capture nothing and get all they
    // need from the rig.
    void (*open)(DesktopRig&);
    bool (*shown)(DesktopRig&);
};

// Both HeldStill and LetGo run over this table, so a new row is tested by each. Both tests leave
// the layer by Escape: a row that Escape does not close in one press cannot go in here.
const Holder kHolders[] = {
    {"pauseByEscape", [](DesktopRig& r) { r.key(SDL_SCANCODE_ESCAPE); },
     [](DesktopRig& r) { return r.app().presenter().pauseShown(); }},
    {"pauseByP", [](DesktopRig& r) { r.key(SDL_SCANCODE_P); },
     [](DesktopRig& r) { return r.app().presenter().pauseShown(); }},
    {"pauseByGamepadStart", [](DesktopRig& r) { padButton(r, SDL_CONTROLLER_BUTTON_START); },
     [](DesktopRig& r) { return r.app().presenter().pauseShown(); }},
    {"help", [](DesktopRig& r) { r.key(SDL_SCANCODE_F1); },
     [](DesktopRig& r) { return r.app().presenter().helpShown(); }},
    {"options", [](DesktopRig& r) { r.key(SDL_SCANCODE_F2); }, [](DesktopRig& r) { return r.app().optionsOpen(); }},
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Holder. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const Holder& h, std::ostream* out) { *out << h.name; }

class HeldStill : public ::testing::TestWithParam<Holder> {};

TEST_P(HeldStill, noUpdateNoRoutineWakesTheClockStaysAndTheScriptsHearNoFocusChange) {
    DesktopRig rig;
    rig.start("Night2");
    Probe& probe = dropProbe(rig);
    // Lets the routine get under way and the clock leave its start, so that a reset to the
    // beginning would show up as a change too.
    rig.seconds(1);
    GetParam().open(rig);
    ASSERT_TRUE(GetParam().shown(rig));
    // A copy, not a reference: the live probe goes on counting while this one keeps the values
    // from the moment the layer opened.
    const Probe before = probe;
    const double time = rig.engine().time();
    const std::string clock = rig.at("HUD/TextTime").text()->text;
    wait(rig);
    EXPECT_EQ(probe.updates, before.updates);
    EXPECT_EQ(probe.wakes, before.wakes);
    EXPECT_EQ(probe.focusCalls, before.focusCalls);
    // Exact equality on purpose, though these are doubles: held time must not move even by a
    // sliver.
    EXPECT_EQ(rig.engine().time(), time);
    EXPECT_EQ(rig.app().gameClock(), time);
    EXPECT_EQ(rig.at("HUD/TextTime").text()->text, clock);
    // The engine must still believe it has the focus. A pause made by telling it the focus was
    // lost would stop time as well, but the scripts would hear of it.
    EXPECT_TRUE(rig.engine().hasFocus());

    rig.key(SDL_SCANCODE_ESCAPE);  // closes each of them
    ASSERT_FALSE(GetParam().shown(rig));
    rig.seconds(1);
    EXPECT_GT(probe.updates, before.updates);
    // A second holds ten waits of 0.1 s; asking for nine leaves room for one that ends just after
    // the last frame.
    EXPECT_GE(probe.wakes, before.wakes + 9);
    EXPECT_EQ(probe.focusCalls, before.focusCalls);
    // Had the ten seconds under the layer been made up for afterwards, this would stand near time
    // + 11 instead of time + 1.
    EXPECT_NEAR(rig.engine().time(), time + 1, 0.02);  // on from where it stood
}

INSTANTIATE_TEST_SUITE_P(Desktop, HeldStill, ::testing::ValuesIn(kHolders),
                         [](const auto& info) { return info.param.name; });

// Takes a lean from -1 to 1, with 0 for the stick at rest. 1 becomes 32767, the largest value a
// Sint16 holds, so anything beyond it would not fit.
void leanStick(DesktopRig& rig, float lean) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = static_cast<Sint16>(lean * 32767);
    rig.app().handleEvent(e);
}

class LetGo : public ::testing::TestWithParam<Holder> {};

// A key or the stick let go while the game stood still does not look around for ever after.
TEST_P(LetGo, whileItIsUpIsNotHeldAfterIt) {
    // Each input gets a rig of its own, so nothing still held from the stick's turn can move the
    // camera in the key's.
    for (const bool stick : {true, false}) {
        SCOPED_TRACE(stick ? "stick" : "key");
        DesktopRig rig;
        rig.start("Night1");
        if (stick) leanStick(rig, 1);
        else rig.hold(SDL_SCANCODE_C, true);
        rig.seconds(0.1);
        GetParam().open(rig);
        ASSERT_TRUE(GetParam().shown(rig));
        // The release comes while the layer is up. If the app dropped it along with the rest of
        // the input, the game would go on taking the key or stick as held.
        if (stick) leanStick(rig, 0);
        else rig.hold(SDL_SCANCODE_C, false);
        rig.key(SDL_SCANCODE_ESCAPE);
        // Two frames let the game resume and take in the release before the position is read;
        // whatever moves the camera after that is input wrongly kept.
        rig.frames(2);
        const float still = rig.at("Main Camera").position.x;
        rig.seconds(0.5);
        EXPECT_EQ(rig.at("Main Camera").position.x, still);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, LetGo, ::testing::ValuesIn(kHolders),
                         [](const auto& info) { return info.param.name; });

// --- Where the menu opens --------------------------------------------------------------

class PauseInEveryScene : public ::testing::TestWithParam<std::pair<const char*, bool>> {};

// The pair is a scene and whether it is a night. The same flag answers for both help lines and for
// what P does, so the help never promises a pause that the scene does not have.
TEST_P(PauseInEveryScene, hasThePauseMenuWhenItIsANight) {
    DesktopRig rig;
    rig.start(GetParam().first);
    const std::string help = rig.app().presenter().helpText();
    const auto says = [&](const char* key) {
        return help.find(Parameters::Localization().localize(key)) != std::string::npos;
    };
    EXPECT_EQ(says("ui.help.pause"), GetParam().second);
    EXPECT_EQ(says("ui.help.padPause"), GetParam().second);
    // P rather than Escape, which has work of its own in the menu scene, such as leaving the
    // difficulty panel.
    rig.key(SDL_SCANCODE_P);
    EXPECT_EQ(rig.app().presenter().pauseShown(), GetParam().second);
    EXPECT_EQ(rig.engine().activeSceneName(), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Desktop, PauseInEveryScene,
                         ::testing::Values(std::pair{"Night1", true}, std::pair{"Night2", true},
                                           std::pair{"Night3", true}, std::pair{"Night4", true},
                                           std::pair{"Night5", true}, std::pair{"Night6", true},
                                           std::pair{"Night7", true}, std::pair{"EndlessNight", true},
                                           std::pair{"CustomNightmare", true}, std::pair{"StartScene", false},
                                           std::pair{"MenuExtras", false}),
                         [](const auto& info) { return std::string(info.param.first); });

// Nothing pauses over what ends a night; Esc there is the screen's own way on.
TEST(PauseMenu, doesNotOpenOverAnEndScreenOrTheAdvertisementAndFocusComesBackStraightThere) {
    for (const char* screen : {"VictoryScreen", "endScreen", "enemies/Bert"}) {
        SCOPED_TRACE(screen);
        DesktopRig rig;
        rig.start("Night1");
        rig.at(screen).show();
        rig.frame();
        rig.key(SDL_SCANCODE_P);
        EXPECT_FALSE(rig.app().presenter().pauseShown());
        // In a running night, losing the focus opens the pause menu. Here it must not, or the
        // player would come back to a menu lying over the screen.
        rig.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        rig.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        EXPECT_FALSE(rig.app().presenter().pauseShown());
        const double time = rig.engine().time();
        // Time moving on shows that the returned focus released the game and that no hold was left
        // behind without a menu to end it.
        rig.frames(2);
        EXPECT_GT(rig.engine().time(), time);
    }
    // The advertisement needs its own setup: the card is loaded, given a second, then shown, and
    // the assertion makes sure it is really up before any input is tried.
    DesktopRig rig;
    rig.start("Night1");
    auto card = rig.adUnit().createInterstitial("test card");
    card->load({});
    rig.seconds(1);
    card->show();
    ASSERT_TRUE(rig.adUnit().interstitialShown());
    padButton(rig, SDL_CONTROLLER_BUTTON_START);
    rig.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    rig.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(rig.app().presenter().pauseShown());
}

TEST(PauseMenu, isWorkedByKeysAndPointerAndItsOptionsOpenOverIt) {
    DesktopRig rig;
    rig.start("Night1");
    rig.key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(rig.app().presenter().pauseShown());
    const auto& menu = rig.app().presenter().pauseMenu();
    EXPECT_EQ(menu.selected(), PauseItem::Resume);
    // The selection wraps round: Up from Resume, the first item, lands on Quit, the last. Tab then
    // goes forward to Resume again, and Down from there to Options.
    rig.key(SDL_SCANCODE_UP);
    EXPECT_EQ(menu.selected(), PauseItem::Quit);
    rig.key(SDL_SCANCODE_TAB);
    rig.key(SDL_SCANCODE_DOWN);
    EXPECT_EQ(menu.selected(), PauseItem::Options);
    rig.key(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(rig.app().optionsOpen());
    rig.key(SDL_SCANCODE_ESCAPE);  // the options close; the menu stays
    EXPECT_FALSE(rig.app().optionsOpen());
    EXPECT_TRUE(rig.app().presenter().pauseShown());
    // The door starts open and must stay so. The same click after Resume, at the end of the test,
    // does shut it, which proves that the menu stopped this one and not a missed button.
    rig.clickOn("Office/doorButtons/LeftDoorButton");  // the office under the menu is out of reach
    rig.frame();
    EXPECT_TRUE(rig.at("Office/LeftDoor").animator()->getBool("isOpen"));
    // A press that began before the menu, let go over an item, chooses nothing.
    SDL_Event up{};
    // Only the release is sent. SDL reports the pointer in window pixels, so the item's centre is
    // first turned from the game's coordinates into the window's.
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.x = static_cast<int>(rig.window(pauseItemRect(PauseItem::Quit).center()).x);
    up.button.y = static_cast<int>(rig.window(pauseItemRect(PauseItem::Quit).center()).y);
    rig.app().handleEvent(up);
    EXPECT_TRUE(rig.app().presenter().pauseShown());
    EXPECT_EQ(rig.engine().activeSceneName(), "Night1");
    rig.click(pauseItemRect(PauseItem::Resume).center());
    EXPECT_FALSE(rig.app().presenter().pauseShown());
    rig.clickOn("Office/doorButtons/LeftDoorButton");
    rig.frame();
    EXPECT_FALSE(rig.at("Office/LeftDoor").animator()->getBool("isOpen"));
}

// --- Quitting ----------------------------------------------------------------------------

bool sent(const DesktopRig& rig, const std::string& name) {
    for (const AnalyticsEvent& e : rig.events()) {
        if (e.name == name) return true;
    }
    return false;
}

// One minute before 6 AM, the clock's next tick wins the night.
void lastMinute(DesktopRig& rig) {
    // The scene has to be started first, since the clock is set on the controller script that
    // lives in it.
    rig.start("Night1");
    auto& gc = *rig.at("GameController").script<GameController>();
    gc.hour = 5;
    gc.min = 59;
}

TEST(PauseMenu, quitLeavesForTheMenuAtOnceWithoutEndingTheNightOrStoringAnything) {
    // The first rig only measures how many frames the win takes. The cap of 120 keeps a night that
    // is never won from looping for ever; the assertions after the loop then fail instead.
    int framesToWin = 0;
    {
        DesktopRig rig;
        lastMinute(rig);
        while (!rig.at("VictoryScreen").activeInHierarchy() && framesToWin < 120) {
            rig.frame();
            ++framesToWin;
        }
        // Shows that a win does send this event and does store the level, so that finding neither
        // after the quit means something.
        ASSERT_TRUE(sent(rig, "Night End"));
        ASSERT_EQ(rig.engine().services().store->getInt("MaxCompletedLevel", 0), 1);
    }
    // Paused one frame before the winning tick, the quit plays not one frame more.
    DesktopRig rig;
    lastMinute(rig);
    // If the win came on frame 40, 39 are played here and the next would win. This relies on both
    // rigs playing the night alike, frame by frame.
    rig.frames(framesToWin - 1);
    const auto storedBefore = rig.stored();
    rig.key(SDL_SCANCODE_ESCAPE);
    // Ten seconds under the menu, far more than the one frame still needed, must not bring the
    // winning tick.
    wait(rig);
    rig.click(pauseItemRect(PauseItem::Quit).center());
    EXPECT_EQ(rig.engine().activeSceneName(), "StartScene");
    EXPECT_FALSE(rig.app().presenter().pauseShown());
    // Gives anything the quit left running time to show itself. The menu's own event, checked
    // next, proves that events are still being recorded.
    rig.seconds(2);
    EXPECT_TRUE(sent(rig, "Open Start Scene"));
    EXPECT_FALSE(sent(rig, "Night End"));
    EXPECT_FALSE(sent(rig, "Night Complete"));
    EXPECT_EQ(rig.stored(), storedBefore);
}

// --- Back from the difficulty panel and the newspaper -------------------------------------

TEST(MenuBack, leavesTheNewspaperForTheDifficultiesAndThemForTheMenuByEscapeOrItsButton) {
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Escape" : "the Back button");
        DesktopRig rig;
        rig.start("StartScene");
        // Takes one step back by the route under test; with Escape the button's path goes unused.
        // The frame after it lets the panels change before they are checked.
        auto back = [&](const char* button) {
            if (byKey) rig.key(SDL_SCANCODE_ESCAPE);
            else rig.clickOn(button);
            rig.frame();
        };
        const auto storedBefore = rig.stored();
        rig.clickOn("canvas/Night1");
        rig.frame();
        ASSERT_TRUE(rig.at("DifficultyButtons").activeInHierarchy());
        back("DifficultyButtons/Back");
        EXPECT_FALSE(rig.at("DifficultyButtons").activeInHierarchy());
        EXPECT_TRUE(rig.at("canvas").activeInHierarchy());

        rig.clickOn("canvas/Night1");
        rig.frame();
        rig.clickOn("DifficultyButtons/Normal");
        rig.frame();
        ASSERT_TRUE(rig.at("newspaper").activeInHierarchy());
        back("newspaper/Back");
        EXPECT_FALSE(rig.at("newspaper").activeInHierarchy());
        EXPECT_TRUE(rig.at("DifficultyButtons").activeInHierarchy());
        // The second step back starts from a panel that the newspaper's Back brought up again, so
        // this checks that it still works when reached that way.
        back("DifficultyButtons/Back");
        EXPECT_FALSE(rig.at("DifficultyButtons").activeInHierarchy());
        EXPECT_EQ(rig.engine().activeSceneName(), "StartScene");
        EXPECT_EQ(rig.stored(), storedBefore);

        // And the way on is as it was: a night, a difficulty, the page, the night.
        rig.clickOn("canvas/Night1");
        // Hard this time, after Normal was picked and backed out of, so the earlier choice must
        // not block a new one.
        rig.frame();
        rig.clickOn("DifficultyButtons/Hard");
        rig.frame();
        rig.clickOn("newspaper/StartNightButton");
        rig.frame();
        EXPECT_EQ(rig.engine().activeSceneName(), "Night1");
    }
}

// --- Seeds -------------------------------------------------------------------------------

// Every sound a stretch of a night asks for, with when: what its random numbers decide.
struct Heard : AudioObserver {
    std::vector<std::string> lines;
    // std::to_string writes six decimals, so two nights count as equal only if their sounds agree
    // in clip, order and time to a millionth of a second.
    void onPlay(const PlayRecord& r) override { lines.push_back(r.clip + " " + std::to_string(r.time)); }
};

std::vector<std::string> nightSounds(DesktopRig& rig) {
    Heard heard;
    // Set before the scene starts, so that sounds from its very first moment are heard too.
    rig.engine().setAudioObserver(&heard);
    rig.start("Night7");
    rig.seconds(90);
    // The observer is a local of this function; left set, the engine would call into an object
    // that is gone once it returns.
    rig.engine().setAudioObserver(nullptr);
    return heard.lines;
}

// Reading the seed starts the scene, so each call leaves the rig in a new one. The result is empty
// if no night has set a seed.
std::optional<std::uint64_t> seedOf(DesktopRig& rig, const char* scene) {
    rig.start(scene);
    return rig.app().presenter().nightSeed();
}

TEST(NightSeeds, differFromNightToNightAndAGivenSeedPlaysTheNightAgain) {
    std::vector<std::string> first;
    std::optional<std::uint64_t> seed;
    {
        // The last argument is the seed, and nullopt gives none, so the app must find one for each
        // night by itself.
        DesktopRig fresh(nullptr, 1280, 720, false, std::nullopt);
        first = nightSounds(fresh);
        seed = fresh.app().presenter().nightSeed();
        ASSERT_TRUE(seed.has_value());
        // Starting the menu leaves the last night's seed in place, so it can still be read after
        // the night is over.
        EXPECT_EQ(seedOf(fresh, "StartScene"), seed);  // the menu is not a night
        const auto second = seedOf(fresh, "EndlessNight");
        ASSERT_TRUE(second.has_value());
        EXPECT_NE(second, seed);
        EXPECT_NE(seedOf(fresh, "Night7"), second);
    }

    // Given as --seed, the first night's seed plays it again, and every night starts from it.
    DesktopRig given(nullptr, 1280, 720, false, *seed);
    // Without this, two nights that made no sound at all would compare equal and prove nothing.
    ASSERT_GT(first.size(), 5u);
    EXPECT_EQ(nightSounds(given), first);
    EXPECT_EQ(seedOf(given, "StartScene"), seed);
    // A given seed is not used up by the first night: a different night, started later in the same
    // run, reports it again.
    EXPECT_EQ(seedOf(given, "CustomNightmare"), seed);
}

}  // namespace
}  // namespace qm::test
