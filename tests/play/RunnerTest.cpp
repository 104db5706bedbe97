// The runner in-process, on small scenes of the test's own and on the office: scene
// changes in the trace, a scene the game asks for that does not exist, and drags.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "play/Runner.h"
#include "play/Trace.h"
#include "TraceReader.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/MemoryStore.h"
#include "scenes/GameScenes.h"

namespace qm::play {
namespace {

using test::Json;
using test::ParsedTrace;

// A button in the top row, in the given column, that asks for `scene`.
void addExit(SceneObject& root, Engine& engine, const char* name, const char* scene, float column) {
    SceneObject& b = root.addChild(name);
    b.position = {column * 200, 0, 0};
    b.size = {100, 100};
    b.addButton().addListener([&engine, scene] { engine.loadScene(scene); });
}

// "Lobby" (index 0) goes to "Hall" or nowhere; "Hall" (index 1) rings a bell as it
// starts and can start itself again.
void lobbyAndHall(Engine& engine) {
    engine.addScene("Lobby", [](SceneObject& root, Engine& e) {
        addExit(root, e, "Go", "Hall", 0);
        addExit(root, e, "Exit", "Nowhere", 1);
    });
    engine.addScene("Hall", [](SceneObject& root, Engine& e) {
        AudioPlayer& bell = root.addChild("Bell").addAudio();
        bell.clip = e.loadClip("audio/bell");
        bell.playOnStart = true;
        addExit(root, e, "Again", "Hall", 0);
    });
}

struct InProcess {
    RunSetup options;
    FakeResources resources;
    MemoryStore store;
    std::string out;
    Trace trace{[this](std::string_view text) {
        out += text;
        return true;
    }};

    InProcess(std::string scene, double until, const std::vector<std::string>& actions) {
        options.scene = std::move(scene);
        options.until = until;
        for (const auto& a : actions) {
            if (auto why = options.actions.addLine(a)) ADD_FAILURE() << *why;
        }
        options.actions.order();
    }
};

TEST(RunnerScenes, aSceneThatDoesNotExistEndsTheRunWithReasonScene) {
    InProcess run("Lobby", 10, {"0.5 tap-path Exit", "2 snapshot"});
    EndReason reason;
    {
        Runner runner(run.options, run.resources, run.store, run.trace, lobbyAndHall);
        ASSERT_TRUE(runner.hasScene());
        ::testing::internal::CaptureStderr();
        reason = runner.run();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Nowhere"), std::string::npos);  // the engine says so on stderr
    }
    run.trace.flush();
    EXPECT_EQ(reason, EndReason::Scene);
    const ParsedTrace trace = ParsedTrace::of(run.out);
    ASSERT_EQ(trace.lines.size(), 3u) << run.out;  // scene, action, end: nothing after the refusal
    EXPECT_EQ(trace.lines[1]["hit"].str(), "Exit");
    EXPECT_EQ(trace.end()["reason"].str(), "scene");
    EXPECT_DOUBLE_EQ(trace.end()["t"].number, 0.5);
    EXPECT_EQ(trace.end()["scene"].str(), "Lobby");
    EXPECT_TRUE(trace.end()["energy"].isNull());
}

TEST(RunnerScenes, eachSceneStartIsTracedBeforeWhatItPlaysAsItStarts) {
    InProcess run("Lobby", 3, {"1 tap-path Go", "2 tap-path Again"});
    {
        Runner runner(run.options, run.resources, run.store, run.trace, lobbyAndHall);
        EXPECT_EQ(runner.run(), EndReason::Until);
    }
    run.trace.flush();
    const ParsedTrace trace = ParsedTrace::of(run.out);
    std::vector<std::string> kinds;
    for (const Json& line : trace.lines) {
        std::string k = line["kind"].str();
        if (k == "scene") k += " " + line["name"].str() + " " + line["index"].text;
        kinds.push_back(k + " @" + line["t"].text);
    }
    // A scene started again by itself gets its own line too.
    EXPECT_EQ(kinds, (std::vector<std::string>{"scene Lobby 0 @0", "action @1", "scene Hall 1 @1", "sound @1",
                                               "action @2", "scene Hall 1 @2", "sound @2", "end @3"}));
    EXPECT_EQ(trace.lines[3]["player"].str(), "Bell");
}

struct DragCase {
    double until;
    float x1;
    float cameraX;  // where the office camera is looking then
};

class RunnerDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(RunnerDrag, pansTheOfficeAlongTheLineAndStopsAtItsEnd) {
    const DragCase& c = GetParam();
    InProcess run("Night1", c.until, {"0.5 drag 960 540 " + std::to_string(c.x1) + " 540 0.5"});
    Runner runner(run.options, run.resources, run.store, run.trace);
    runner.run();
    const SceneObject* camera = runner.engine().root()->find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->position.x, c.cameraX, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunnerDrag,
                         ::testing::Values(DragCase{0.5, 760, 0},     // pressed: not moved yet
                                           DragCase{0.75, 760, 100},  // half way
                                           DragCase{1.0, 760, 200},   // at the end point
                                           DragCase{2.0, 760, 200},   // lifted: stays
                                           DragCase{2.0, 0, 240},     // held at the office's edge
                                           DragCase{2.0, 1560, -240}));

TEST(RunnerScenes, tapShareOnTheVictoryScreenReachesTheShareSheetOnce) {
    // The custom night with nobody in it: a quiet night to 6 AM.
    InProcess run("CustomNightmare", 361, {"10 tap share", "360 tap share"});
    for (const char* key : {"BertHere", "RonaldHere", "PollyHere", "GarryHere", "ToysHere"}) run.store.setInt(key, 0);
    Runner runner(run.options, run.resources, run.store, run.trace);
    runner.run();
    run.trace.flush();
    const ParsedTrace trace = ParsedTrace::of(run.out);
    const auto actions = trace.ofKind("action");
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_TRUE((*actions[0])["hit"].isNull());  // no share button during the night
    EXPECT_EQ((*actions[1])["hit"].str(), "VictoryScreen/ShareButton");
    ASSERT_EQ(runner.shareBridge().messages.size(), 1u);
    EXPECT_NE(runner.shareBridge().messages[0].text.find("Can you beat it?"), std::string::npos);
}

class RunnerInSlices : public ::testing::TestWithParam<std::uint64_t> {};

// A page that gives control back between slices plays exactly the run played at once.
TEST_P(RunnerInSlices, writeTheTraceOfTheRunPlayedAtOnce) {
    const std::vector<std::string> actions = {"0.5 tap monitor", "1 cam 2-B",        "1 focus off", "3 focus on",
                                              "20 tap monitor",  "21 tap left-door", "30 snapshot"};
    InProcess whole("Night1", 40, actions);
    {
        Runner runner(whole.options, whole.resources, whole.store, whole.trace);
        EXPECT_EQ(runner.run(), EndReason::Until);
    }
    whole.trace.flush();

    InProcess sliced("Night1", 40, actions);
    {
        Runner runner(sliced.options, sliced.resources, sliced.store, sliced.trace);
        EXPECT_FALSE(runner.endReason());
        int slices = 0;
        while (runner.playFrames(GetParam())) ++slices;
        EXPECT_EQ(runner.endReason(), EndReason::Until);
        EXPECT_GE(slices, static_cast<int>(40 * 60 / GetParam()) - 1);
        EXPECT_FALSE(runner.playFrames(GetParam())) << "an ended run stays ended";
    }
    sliced.trace.flush();
    EXPECT_EQ(sliced.out, whole.out);
    EXPECT_EQ(ParsedTrace::of(sliced.out).ofKind("end").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RunnerInSlices, ::testing::Values(1u, 7u, 600u, 1000000u));

TEST(RunnerScenes, theGamesSceneListIsTheDefault) {
    InProcess run("Night7", 0, {});
    Runner runner(run.options, run.resources, run.store, run.trace);
    EXPECT_TRUE(runner.hasScene());
    EXPECT_EQ(runner.engine().sceneIndex("Night7"), 7);
}

}  // namespace
}  // namespace qm::play
