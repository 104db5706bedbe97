// Replays in the desktop window: a night lost on the desktop is watched again from its
// game-over screen and ends as it ended, while the player's store, analytics and the game
// stay untouched; its file plays back the same end line in quillmarsh-sim; and a
// `--replay` file that is no good is refused in one line, one of other rules told in the
// window in the player's language.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SimProcess.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/DesktopGame.h"
#include "platform/services/AdSdks.h"
#include "play/Json.h"
#include "play/Snapshot.h"
#include "present/KeyMap.h"
#include "present/ReplayLayer.h"
#include "present/Texts.h"
#include "replay/RulesVersion.h"
#include "scenes/SoundCaptions.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The runner's state of what the window shows now, with the session's advertising.
std::string stateOf(DesktopGame& game) {
    std::string out;
    play::JsonWriter w(out);
    w.beginObject();
    GameSession& session = game.session();
    const play::RunServices services{session.offlineAdUnit(), session.offlinePlacement(), nullptr};
    play::writeState(play::SceneView::of(session.engine(), Parameters::store(), services), w);
    w.endObject();
    return out;
}

class Window {
public:
    Window() : game_(PlayerFiles::Leave, err) {
        desktop::DesktopOptions options;
        options.headless = true;
        options.window.width = 960;
        options.window.height = 540;
        options.bindings = present::gameKeyMap();
        options.captions = soundCaptions();
        options.hints = false;
        options.pictures = game_.resources().picturePaths();
        options.ads = game_.houseAds();
        options.replays = game_.replayHooks();
        options.seed = 5;  // the same night every run
        app_ = std::make_unique<desktop::DesktopApp>(game_.engine(), game_.resources(), options, err);
        game_.attach(*app_);
    }
    ~Window() { app_.reset(); }

    DesktopGame& game() { return game_; }
    desktop::DesktopApp& app() { return *app_; }

    void send(SDL_Event e) { app_->handleEvent(e); }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        send(e);
        e.type = SDL_KEYUP;
        send(e);
    }
    void mouse(Uint32 type, Vec2 logical) {
        const Vec2 w = app_->windowLetterbox().toWindow(logical);
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = static_cast<int>(w.x);
            e.motion.y = static_cast<int>(w.y);
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(w.x);
            e.button.y = static_cast<int>(w.y);
        }
        send(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        send(e);
    }
    // One turn of the real loop, with a frame of a window's uneven length.
    void step(int turn) { app_->step(1.0 / 60.0 + static_cast<double>((turn * 7919) % 9000 - 4500) * 1e-6); }

    std::ostringstream err;

private:
    DesktopGame game_;
    std::unique_ptr<desktop::DesktopApp> app_;
};

// A player's hands on a night: keys, a drag that looks around, a pause, a lost focus.
void play(Window& w, int turn) {
    switch (turn % 240) {
    case 20: w.key(SDL_SCANCODE_SPACE); break;  // the monitor
    case 40: w.key(SDL_SCANCODE_4); break;      // a camera
    case 60: w.key(SDL_SCANCODE_SPACE); break;
    case 80: w.key(SDL_SCANCODE_A); break;  // the left door
    case 100: w.mouse(SDL_MOUSEBUTTONDOWN, {1500, 500}); break;
    case 101:
    case 102:
    case 103: w.mouse(SDL_MOUSEMOTION, {1500.0f - 60.0f * static_cast<float>(turn % 240 - 100), 510}); break;
    case 104: w.mouse(SDL_MOUSEBUTTONUP, {1320, 510}); break;
    case 130: w.key(SDL_SCANCODE_P); break;  // a pause ...
    case 150: w.key(SDL_SCANCODE_P); break;  // ... and on
    case 170: w.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
    case 190: w.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); break;
    case 200: w.key(SDL_SCANCODE_ESCAPE); break;  // the pause the lost focus opened
    case 210: w.key(SDL_SCANCODE_A); break;
    default: break;
    }
}

TEST(WatchAgain, aLostNightIsWatchedAgainToItsEndAndNothingOfThePlayersIsTouched) {
    Window w;
    ASSERT_TRUE(w.app().ok()) << w.app().error();
    ASSERT_TRUE(w.game().engine().startScene("EndlessNight"));
    int turn = 0;
    for (; turn < 20000 && !w.app().presenter().watchAgainOffered(); ++turn) {
        play(w, turn);
        w.step(turn);
    }
    ASSERT_TRUE(w.app().presenter().watchAgainOffered()) << "the night was not lost";
    for (int i = 0; i < 10; ++i) w.step(turn++);  // the end screen stays as it is
    const std::string end = stateOf(w.game());

    // What the player has: the night's end as stored, and a poke to show any write.
    SettingsStore& store = Parameters::store();
    store.setInt(keys::kMaxCompletedLevel, 1);
    const auto stored = store.entries();
    const std::size_t sent = dynamic_cast<const RecordingAnalytics&>(w.game().analytics()).events.size();

    w.mouse(SDL_MOUSEBUTTONDOWN, present::watchAgainRect().center());
    w.mouse(SDL_MOUSEBUTTONUP, present::watchAgainRect().center());
    w.step(turn++);
    ASSERT_TRUE(w.game().watching());
    EXPECT_TRUE(w.app().presenter().watching());
    EXPECT_FALSE(w.app().presenter().progress().learning());  // its end is no new record
    EXPECT_NE(&Parameters::store(), &store);
    const std::string night = w.game().lastNight();
    ASSERT_FALSE(night.empty());

    // The player's keys reach nothing while it plays; it stands still without focus and
    // under the options.
    for (int watched = 0; !w.game().playback()->finished(); ++turn, ++watched) {
        if (watched % 300 == 7) w.key(SDL_SCANCODE_D);
        if (watched % 500 == 3) w.windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        if (watched % 500 == 40) w.windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        if (watched % 700 == 100 || watched % 700 == 160) w.key(SDL_SCANCODE_F2);  // the options, open and shut
        w.step(turn);
        ASSERT_LT(turn, 60000);
    }
    EXPECT_FALSE(w.game().playback()->parted()) << *w.game().playback()->parted();
    EXPECT_EQ(stateOf(w.game()), end);

    // After a moment on its last frame, the menu of the game, as the player left it.
    for (int i = 0; i < 200 && w.game().watching(); ++i) w.step(turn++);
    EXPECT_FALSE(w.game().watching());
    EXPECT_EQ(w.game().engine().activeSceneName(), "StartScene");
    EXPECT_TRUE(w.app().presenter().progress().learning());
    EXPECT_EQ(&Parameters::store(), &store);
    const auto after = store.entries();
    ASSERT_EQ(after.size(), stored.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, stored[i].key);
        EXPECT_EQ(after[i].value, stored[i].value) << after[i].key;
    }
    const auto& events = dynamic_cast<const RecordingAnalytics&>(w.game().analytics()).events;
    for (std::size_t i = sent; i < events.size(); ++i) EXPECT_EQ(events[i].name.find("Night"), std::string::npos);
    EXPECT_EQ(w.err.str(), "");

    // The same night's file plays back the same end in the runner.
    const fs::path file = fs::path(testing::TempDir()) / "endless.qmreplay";
    {
        std::ofstream out(file, std::ios::binary);
        out << night;
    }
    const SimResult sim = runSim({"--replay", file.string()});
    EXPECT_EQ(sim.status, 0) << sim.err;
    const std::string& out = sim.out;
    const std::size_t state = out.find(",\"scene\":");
    ASSERT_NE(state, std::string::npos) << out;
    EXPECT_EQ(out.rfind("{\"t\":", 0), 0u) << out;
    EXPECT_NE(out.find("\"kind\":\"end\",\"reason\":\"replay\""), std::string::npos) << out;
    EXPECT_EQ("{" + out.substr(state + 1), end + "\n");
    fs::remove(file);
}

// --- quillmarsh --replay FILE ------------------------------------------------------------

TEST(ReplayArgument, aFileThatIsNoReplayIsRefusedInOneLineAndOneOfOtherRulesIsToldInTheWindow) {
    const fs::path dir = fs::path(testing::TempDir()) / "replay-argument";
    fs::create_directories(dir);
    replay::Start start;
    start.scene = "Night1";
    start.random = {1, 2, 3, 4};
    start.rules = replay::kRulesVersion;
    const std::string good = replay::Writer(start).finish();
    start.rules = replay::kRulesVersion + 1;
    const std::string other = replay::Writer(start).finish();
    struct Case {
        const char* name;
        std::string bytes;
        bool refused, otherVersion;
    };
    const Case cases[] = {
        {"good", good, false, false},
        {"other", other, false, true},
        {"cut", good.substr(0, 20), true, false},
        {"foreign", "not a replay", true, false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::ostringstream err;
        const ReplayToWatch r = openReplayToWatch(file, err);
        EXPECT_EQ(r.refused, c.refused) << c.name;
        EXPECT_EQ(r.otherVersion, c.otherVersion) << c.name;
        EXPECT_EQ(r.replay.has_value(), !c.refused && !c.otherVersion) << c.name;
        const std::string said = err.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.name == std::string("good") ? 0 : 1) << said;
    }

    // In Spanish, the window tells it in Spanish, and the game goes on at its menu.
    Window w;
    Parameters::Localization().Language("Español");
    ASSERT_TRUE(w.game().engine().startScene("StartScene"));
    std::ostringstream err;
    w.game().watch(openReplayToWatch(dir / "other", err));
    EXPECT_FALSE(w.game().watching());
    w.step(0);
    EXPECT_EQ(w.app().presenter().notice(), present::text("ui.replay.otherVersion"));
    EXPECT_EQ(w.app().presenter().notice(),
              "Esta repetición se grabó con otra versión del juego y no se puede reproducir.");
    fs::remove_all(dir);
}

}  // namespace
}  // namespace qm::test
