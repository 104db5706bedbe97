// A night recorded as the presentation layer hands the engine its input plays back to
// the same state at every step, to the last bit: story nights, the custom night from its
// stored settings, the endless night, a night entered from the menu, frames of real-like
// lengths, keys, drags, held pan keys and lost focus. The night is watched in a session
// of its own that stores nothing and sends nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "play/Json.h"
#include "SimProcess.h"
#include "play/Snapshot.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdSdks.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "present/InputRouter.h"
#include "present/KeyMap.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "replay/RulesVersion.h"
#include "session/GameSession.h"
#include "settings/SettingsKeys.h"

namespace qm::replay {
namespace {

using present::InputEvent;
using present::Key;

// Every so many frames the state is compared, and at the end.
constexpr int kEvery = 7;

// The runner's state, as its end line has it.
std::string stateOf(GameSession& session, const SettingsStore& store, const MemoryClipboard* clipboard = nullptr) {
    std::string out;
    play::JsonWriter w(out);
    w.beginObject();
    const play::RunServices services{session.offlineAdUnit(), session.offlinePlacement(), clipboard};
    play::writeState(play::SceneView::of(session.engine(), store, services), w);
    w.endObject();
    return out;
}

bool isNightScene(const Engine& engine, int index) { return engine.sceneKind(index) == SceneKind::Night; }

// A deterministic stand-in for a player: keys, drags, pan keys, lost focus and pauses at
// odd moments.
class Hands {
public:
    explicit Hands(std::uint64_t seed) : x_(seed * 2654435761u + 1) {}
    std::uint64_t next() {
        x_ ^= x_ << 13;
        x_ ^= x_ >> 7;
        x_ ^= x_ << 17;
        return x_;
    }
    // A frame's real length as a window has them: mostly about 1/60 s, some stalls, some
    // in whole microseconds (the desktop's) and some not.
    double frameSeconds() {
        const std::uint64_t r = next() % 100;
        if (r < 3) return 0.1;
        const double jitter = static_cast<double>(next() % 6000) * 1e-6 - 0.003;
        if (r < 50) return 1.0 / 60.0 + jitter;
        return static_cast<double>(16667 + static_cast<int>(next() % 4000) - 2000) / 1e6;
    }
    void act(present::InputRouter& router, Engine& engine) {
        if (focusOffFor_ > 0 && --focusOffFor_ == 0) engine.queueFocus(true);
        if (heldFor_ > 0 && --heldFor_ == 0) engine.setHeld(false);
        if (dragFrames_ > 0) {
            at_.x += static_cast<float>(next() % 41) - 20;
            router.handle(present::pointerEvent(InputEvent::Kind::PointerMove, at_));
            if (--dragFrames_ == 0) router.handle(present::pointerEvent(InputEvent::Kind::PointerUp, at_));
            return;
        }
        if (panFrames_ > 0 && --panFrames_ == 0) router.handle(present::keyEvent(InputEvent::Kind::KeyUp, panKey_));
        const std::uint64_t r = next() % 1000;
        if (r < 25) {
            static const Key keys[] = {Key::A,      Key::D,      Key::Q, Key::E, Key::Space,  Key::Digit1, Key::Digit4,
                                       Key::Digit6, Key::Digit9, Key::R, Key::T, Key::Escape, Key::Tab,    Key::Enter};
            const Key k = keys[next() % std::size(keys)];
            router.handle(present::keyEvent(InputEvent::Kind::KeyDown, k));
            router.handle(present::keyEvent(InputEvent::Kind::KeyUp, k));
        } else if (r < 31) {
            at_ = {static_cast<float>(next() % 1920), static_cast<float>(next() % 1080)};
            router.handle(present::pointerEvent(InputEvent::Kind::PointerDown, at_));
            dragFrames_ = 1 + static_cast<int>(next() % 40);
        } else if (r < 33 && panFrames_ == 0) {
            panKey_ = next() % 2 ? present::kPanLeft : present::kPanRight;
            router.handle(present::keyEvent(InputEvent::Kind::KeyDown, panKey_));
            panFrames_ = 5 + static_cast<int>(next() % 60);
        } else if (r < 34 && focusOffFor_ == 0) {
            engine.queueFocus(false);
            focusOffFor_ = 2 + static_cast<int>(next() % 50);
        } else if (r < 35 && heldFor_ == 0) {
            engine.setHeld(true);  // as the pause menu holds it
            heldFor_ = 2 + static_cast<int>(next() % 80);
        }
    }

private:
    std::uint64_t x_;
    Vec2 at_;
    int dragFrames_ = 0;
    int panFrames_ = 0;
    Key panKey_ = Key::Z;
    int focusOffFor_ = 0;
    int heldFor_ = 0;
};

enum class Ending { Left, Stopped };

struct Night {
    const char* name;
    const char* scene;  // the scene the run starts on
    DifficultyLevel difficulty = DifficultyLevel::Easy;
    std::vector<StoredEntry> settings = {};
    std::uint64_t seed = 1;
    std::vector<std::string> menuTaps = {};  // from the menu into the night, by object path
    int frames = 30000;                      // the most the night is played for
    Ending ending = Ending::Left;            // left through its end screen's button, or stopped there
    bool hands = true;                       // a player at the controls; else nobody
};

struct Played {
    std::string replay;
    std::map<int, std::string> states;  // after every kEvery-th frame of the night, and its last
    int frames = 0;
    std::vector<std::string> events;  // analytics sent during the whole run
    double played = 0;                // a stopped night: the game time since it began
};

SceneObject* activeAt(Engine& engine, const std::string& path) {
    SceneObject* o = engine.root() ? engine.root()->find(path) : nullptr;
    return o && o->activeInHierarchy() ? o : nullptr;
}

Played playLive(const Night& n, Resources& resources) {
    Played out;
    MemoryStore store(n.settings);
    FixedDeviceLanguage language(SystemLanguage::English);
    RecordingAnalytics analytics;
    GameSession session(SessionSetup{.resources = resources,
                                     .store = store,
                                     .deviceLanguage = language,
                                     .analytics = &analytics,
                                     .difficulty = n.difficulty,
                                     .seed = n.seed});
    Engine& engine = session.engine();
    present::InputRouter router(engine, present::gameKeyMap());
    engine.onSceneStarted = [&](const std::string&, int) { router.sceneStarted(); };
    bool inNight = false;
    int nightFrames = 0;
    Recorder recorder(
        engine, [&](int index) { return isNightScene(engine, index); },
        [&](std::string bytes, const Start&) { out.replay = std::move(bytes); }, std::cerr);
    EXPECT_TRUE(engine.startScene(n.scene));
    Hands hands(n.seed);
    double clock = 0;
    std::size_t menuTap = 0;
    for (int k = 0; k < 200000 && out.replay.empty(); ++k) {
        if (recorder.recording()) inNight = true;
        const double real = hands.frameSeconds();
        if (!inNight) {
            // Through the menu by taps at the buttons' centres, as a mouse would.
            if (k % 20 == 10 && menuTap < n.menuTaps.size()) {
                if (SceneObject* o = activeAt(engine, n.menuTaps[menuTap])) {
                    const Vec2 c = o->screenRect().center();
                    router.handle(present::pointerEvent(InputEvent::Kind::PointerDown, c));
                    router.handle(present::pointerEvent(InputEvent::Kind::PointerUp, c));
                    ++menuTap;
                }
            }
        } else {
            const bool over = activeAt(engine, "endScreen") || activeAt(engine, "VictoryScreen");
            if (over && nightFrames % 90 == 89) {
                if (n.ending == Ending::Stopped) {
                    recorder.finish();
                    break;
                }
                router.handle(present::keyEvent(InputEvent::Kind::KeyDown, Key::Escape));  // its button, the way back
            } else if (!over && n.hands) {
                hands.act(router, engine);
            }
            if (nightFrames == n.frames) {
                recorder.finish();
                break;
            }
        }
        router.update(real);
        const double candidate = clock + real;
        if (engine.runFrame(candidate)) clock = candidate;
        if (inNight) {
            ++nightFrames;
            if (nightFrames % kEvery == 0) out.states[nightFrames] = stateOf(session, store);
        }
    }
    out.frames = nightFrames;
    if (n.ending == Ending::Stopped) {
        out.states[nightFrames] = stateOf(session, store);
        out.played = engine.time() - Replay::parse(out.replay, kRulesVersion).start().time;
    } else {
        out.states.erase(nightFrames);  // after it the menu was loaded, which a replay never does
    }
    for (const auto& e : analytics.events) out.events.push_back(e.name);
    return out;
}

void PrintTo(const Night& n, std::ostream* os) { *os << n.name; }

FileResources& gameFiles() {
    static FileResources files(defaultAssetRoots());
    return files;
}

class RecordAndPlay : public ::testing::TestWithParam<Night> {};

TEST_P(RecordAndPlay, theNightPlaysBackToTheSameStateAtEveryStepAndSendsNothing) {
    FileResources& resources = gameFiles();
    const Night& n = GetParam();
    const Played live = playLive(n, resources);
    ASSERT_FALSE(live.replay.empty()) << "no replay was kept";
    const Replay replay = Replay::parse(live.replay, kRulesVersion);
    ASSERT_TRUE(replay.ok()) << replay.refused().why;
    EXPECT_EQ(replay.frames(), static_cast<std::uint64_t>(live.frames));
    if (n.menuTaps.empty()) {
        EXPECT_EQ(replay.start().difficulty, n.difficulty);
    }
    // About three bytes a frame and a few for each input.
    EXPECT_LT(replay.bytes().size(), 8 * replay.frames() + 4096);

    Watching watching(replay);
    GameSession session(watching.setup(resources, nullptr));
    Watching::silence(session);
    Engine& engine = session.engine();
    EXPECT_EQ(engine.services().analytics, nullptr);
    Playback playback(engine, replay);
    ASSERT_TRUE(playback.start());
    std::size_t compared = 0;
    while (playback.step()) {
        const auto at = live.states.find(static_cast<int>(playback.framesPlayed()));
        if (at == live.states.end()) continue;
        ASSERT_EQ(stateOf(session, watching.store(), &watching.clipboard()), at->second) << "frame " << at->first;
        ++compared;
    }
    EXPECT_FALSE(playback.parted()) << *playback.parted();
    EXPECT_TRUE(playback.finished());
    EXPECT_EQ(playback.framesPlayed(), replay.frames());
    EXPECT_EQ(compared, live.states.size());
    if (n.ending == Ending::Stopped) {
        EXPECT_FALSE(engine.sceneAsked());
    } else {
        // Its last frame asked for the menu, which a replay never loads.
        EXPECT_TRUE(engine.sceneAsked());
        EXPECT_TRUE(engine.activeSceneName() == n.scene || !n.menuTaps.empty());
    }
    EXPECT_FALSE(live.events.empty());  // the live night did send its events
    if (!n.hands) {
        // Won: the night's own write went to the replay's store in memory.
        EXPECT_TRUE(watching.store().hasKey(keys::kMaxCompletedLevel));
        EXPECT_NE(live.states.rbegin()->second.find("\"victoryShown\":true"), std::string::npos);
    }
}

const Night kNights[] = {
    {.name = "night1_easy_left", .scene = "Night1", .seed = 3},
    {.name = "night3_hard_stopped_midway",
     .scene = "Night3",
     .difficulty = DifficultyLevel::Hard,
     .seed = 11,
     .frames = 7000,
     .ending = Ending::Stopped},
    {.name = "custom_from_its_stored_settings",
     .scene = "CustomNightmare",
     .settings = {{std::string(keys::kBertDifficult), 20.0f},
                  {std::string(keys::kGarryHere), std::int32_t{0}},
                  {std::string(keys::kPollyDifficult), 14.0f},
                  {std::string(keys::kRonaldDifficult), 20.0f},
                  {std::string(keys::kToysHere), std::int32_t{0}}},
     .seed = 5},
    {.name = "endless_stopped_on_its_end_screen", .scene = "EndlessNight", .seed = 8, .ending = Ending::Stopped},
    // Nobody in the building and nobody at the controls: won at 6 AM, and stored.
    {.name = "custom_quiet_won_and_stored",
     .scene = "CustomNightmare",
     .difficulty = DifficultyLevel::Normal,
     .settings = {{std::string(keys::kBertHere), std::int32_t{0}},
                  {std::string(keys::kGarryHere), std::int32_t{0}},
                  {std::string(keys::kPollyHere), std::int32_t{0}},
                  {std::string(keys::kRonaldHere), std::int32_t{0}},
                  {std::string(keys::kToysHere), std::int32_t{0}}},
     .hands = false},
    {.name = "night2_normal_from_the_menu",
     .scene = "StartScene",
     .difficulty = DifficultyLevel::Easy,
     .settings = {{std::string(keys::kMaxCompletedLevel), std::int32_t{3}}},
     .seed = 21,
     .menuTaps = {"canvas/Night2", "DifficultyButtons/Normal", "newspaper/StartNightButton"}},
};

INSTANTIATE_TEST_SUITE_P(Nights, RecordAndPlay, ::testing::ValuesIn(kNights),
                         [](const auto& info) { return std::string(info.param.name); });

// --- quillmarsh-sim --replay ----------------------------------------------------------------

TEST(RunnerReplay, aRecordedNightsFilePlaysBackTheEndLineTheNightHad) {
    const Night night{.name = "night4",
                      .scene = "Night4",
                      .difficulty = DifficultyLevel::Normal,
                      .settings = {{std::string(keys::kMaxCompletedLevel), std::int32_t{3}}},
                      .seed = 77,
                      .frames = 5000,
                      .ending = Ending::Stopped};
    const Played live = playLive(night, gameFiles());
    const test::TempDir dir;
    const std::string file = (dir / "night4.qmreplay").string();
    {
        std::ofstream out(file, std::ios::binary);
        out << live.replay;
    }
    const test::SimResult r = test::runSim({"--replay", file});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::string want = "{\"t\":";
    play::appendShortestDouble(want, live.played);
    want += ",\"kind\":\"end\",\"reason\":\"replay\"," + live.states.rbegin()->second.substr(1) + "\n";
    EXPECT_EQ(r.out, want);
}

TEST(RunnerReplay, aFileThatIsNoGoodReplayIsRefusedInOneLineAndNothingPlays) {
    const test::TempDir dir;
    std::string good;
    {
        Start s;
        s.rules = kRulesVersion;
        s.scene = "Night1";
        s.random = {1, 2, 3, 4};
        Writer w(s);
        w.add(Event::frame(1.0 / 60));
        good = w.finish();
    }
    Start other;
    other.rules = kRulesVersion + 1;
    other.scene = "Night1";
    other.random = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"cut", good.substr(0, good.size() - 3), "is cut short"},
        {"other-rules", Writer(other).finish(), "whose rules differ"},
        {"foreign", "0.5 tap monitor\n", "is not a replay of this game"},
        {"no-scene",
         [&] {
             Start s = other;
             s.rules = kRulesVersion;
             s.scene = "Night9";
             return Writer(s).finish();
         }(),
         "this game has no scene \"Night9\""},
    };
    test::SimRun guarded;
    guarded.hangGuardSeconds = 60;
    for (const Case& c : cases) {
        const std::string file = (dir / c.name).string();
        {
            std::ofstream out(file, std::ios::binary);
            out << c.bytes;
        }
        const test::SimResult r = test::runSim({"--replay", file}, guarded);
        EXPECT_NE(r.status, 0) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        EXPECT_EQ(r.err.rfind("quillmarsh-sim: --replay \"", 0), 0u) << c.name << ": " << r.err;
    }
    // A pipe nobody writes to reads as empty, at once.
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const test::SimResult empty = test::runSim({"--replay", fifo}, guarded);
    EXPECT_FALSE(empty.hung);
    EXPECT_EQ(empty.status, 2);
    EXPECT_NE(empty.err.find("is empty, not a replay"), std::string::npos) << empty.err;
    // A replay plays as it was: nothing may be changed beside it.
    const test::SimResult mixed = test::runSim({"--replay", fifo, "--seed", "4"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_EQ(mixed.err, "quillmarsh-sim: --seed has no place beside --replay (a replay plays as it was)\n");
}

}  // namespace
}  // namespace qm::replay
