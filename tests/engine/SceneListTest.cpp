// The scene list: build indices, loads asked for during a frame, refused names, and
// what an unloaded scene takes with it.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace qm::test {
namespace {

// Where the request for the next scene comes from, in frame 3.
enum class AskedFrom { Update, Routine, Tap };

// "Office": First (asks for the scene), Second (updates and ticks every frame).
// "Menu" and "Night": one probe each.
struct Scenes {
    // Declared before the harness because members are destroyed in reverse order: the probes write
    // to this log, so it has to outlive them.
    Log log;
    // With 0.25 s per frame, frame 1 runs at 0, frame 2 at 0.25 and frame 3 at 0.5. The waits of
    // the routines are chosen to fit these times.
    Harness h{0.25};
    int officeBuilds = 0;
    int menuBuilds = 0;
    int nightBuilds = 0;
    int officeRoutinesDestroyed = 0;
    std::vector<std::string> askFor{"Menu"};  // asked for in turn, in the same frame
    // The Office scripts read this when they run, not when the scene is registered, so a test may
    // set it after construction. It must do so before starting Office, because the Routine and Tap
    // cases are set up in First's start.
    AskedFrom from = AskedFrom::Update;

    // The builders and hooks capture this, so a Scenes object has to stay where it was
    // constructed.
    Scenes() {
        h.engine.addScene("Start", [](SceneObject&, Engine&) {});
        h.engine.addScene("Office", [this](SceneObject& root, Engine& engine) {
            ++officeBuilds;
            SceneObject& firstObject = root.addChild("First");
            // The tap queued at {50, 50} has to land inside this area to reach onTap.
            firstObject.size = {100, 100};
            Probe& first = firstObject.addScript<Probe>(log, "first");
            first.onStartDo = [this, &engine](Probe& p) {
                if (from == AskedFrom::Routine) p.startRoutine(askLater(engine));
                if (from == AskedFrom::Tap) p.object().onTap = [this, &engine] { ask(engine); };
            };
            first.onUpdateDo = [this, &engine](Probe&) {
                // Limited to one frame so that the request goes out once and frames 1 and 2 pass
                // without it.
                if (from == AskedFrom::Update && engine.frameCount() == 3) ask(engine);
            };
            // Added after First, so that in a frame where First's update asks, Second's update is
            // still to come and can show that the old scene goes on.
            Probe& second = root.addChild("Second").addScript<Probe>(log, "second");
            second.onStartDo = [this](Probe& p) { p.startRoutine(p.tick(0.25, &officeRoutinesDestroyed)); };
        });
        h.engine.addScene("Menu", [this](SceneObject& root, Engine&) {
            ++menuBuilds;
            root.addChild("Title").addScript<Probe>(log, "menu");
        });
        h.engine.addScene("Night", [this](SceneObject& root, Engine&) {
            ++nightBuilds;
            root.addChild("Clock").addScript<Probe>(log, "night");
        });
    }

    // Logs the active scene after the loadScene calls: "asked while in Office" therefore also
    // proves that a request doesn't switch scenes on the spot.
    void ask(Engine& engine) {
        for (const auto& name : askFor) engine.loadScene(name);
        log.push_back("asked while in " + engine.activeSceneName());
    }
    // The routine waits 0.3 s: it wakes in frame 3 (at 0.5) before Second's tick is due.
    Routine askLater(Engine& engine) {
        // The coroutine keeps this and a reference to the engine across the wait, so both must
        // still exist when it wakes.
        co_await waitSeconds(0.3);
        ask(engine);
    }
};

class SceneLoad : public ::testing::TestWithParam<AskedFrom> {};

TEST_P(SceneLoad, askedForDuringAFrameTakesEffectAtItsEndAfterTheRestOfTheFrameRanInTheOldScene) {
    Scenes s;
    s.from = GetParam();
    ASSERT_TRUE(s.h.driver.start("Office"));
    // Frame 2 is at 0.25, short of the 0.3 s wait, so the routine hasn't asked yet either.
    s.h.driver.step(2);
    if (s.from == AskedFrom::Tap) s.h.engine.queueTap({50, 50});
    // Drops the ticks and updates of frames 1 and 2, so each index found below belongs to frame 3.
    s.log.clear();

    s.h.driver.step();  // frame 3
    const long asked = indexIn(s.log, "asked while in Office");
    ASSERT_GE(asked, 0);
    const long menuEnabled = indexIn(s.log, "menu.enable");
    ASSERT_GT(menuEnabled, asked);
    // The old scene's routine due in this frame still ran, after the request.
    const long tick = indexIn(s.log, "second.tick", static_cast<std::size_t>(asked));
    EXPECT_GT(tick, asked);
    EXPECT_LT(tick, menuEnabled);
    // When a routine asks, only Second's tick is required to follow; nothing is claimed about its
    // update.
    if (s.from != AskedFrom::Routine) {
        const long update = indexIn(s.log, "second.update", static_cast<std::size_t>(asked));
        EXPECT_GT(update, asked);
        EXPECT_LT(update, menuEnabled);
    }
    EXPECT_EQ(s.h.engine.activeSceneName(), "Menu");
    EXPECT_EQ(s.h.driver.loadedScenes(), (std::vector<std::string>{"Office", "Menu"}));
    EXPECT_EQ(s.officeRoutinesDestroyed, 1);  // the old scene's routine went with it
    EXPECT_EQ(s.h.engine.scheduler().count(), 0u);
    // Compares everything from menu.enable to the end of the log, so it also fails if an Office
    // script still logs after the switch or if Menu gets an update in the frame that loads it.
    EXPECT_EQ(Log(s.log.begin() + menuEnabled, s.log.end()), (Log{"menu.enable", "menu.start", "menu.focus(true)"}));
}

std::string askedFromName(const ::testing::TestParamInfo<AskedFrom>& info) {
    // Indexed by the enum's value, so the order must match AskedFrom. GoogleTest needs these names
    // to be unique and free of spaces.
    static const char* names[] = {"FromUpdate", "FromARoutine", "FromATap"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneLoad, ::testing::Values(AskedFrom::Update, AskedFrom::Routine, AskedFrom::Tap),
                         askedFromName);

// Both names go to loadScene within one call of ask. Menu's builder never runs, so a request that
// is replaced costs no build and leaves no entry in loadedScenes.
TEST(Scenes, theLastRequestOfAFrameWins) {
    Scenes s;
    s.askFor = {"Menu", "Night"};
    ASSERT_TRUE(s.h.driver.start("Office"));
    s.h.driver.step(3);

    EXPECT_EQ(s.h.engine.activeSceneName(), "Night");
    EXPECT_EQ(s.menuBuilds, 0);
    EXPECT_EQ(s.nightBuilds, 1);
    EXPECT_EQ(s.h.driver.loadedScenes(), (std::vector<std::string>{"Office", "Night"}));
}

TEST(Scenes, anUnknownSceneIsRefusedWithOneLineAndTheCurrentSceneGoesOn) {
    // Covers both ways in: loadScene from First's update in frame 3, and a direct start after
    // frame 2, which reports the refusal by returning false.
    for (bool midFrame : {true, false}) {
        SCOPED_TRACE(midFrame ? "asked for during a frame" : "started between frames");
        Scenes s;
        s.askFor = {"Attic"};
        std::vector<std::string> refused;
        s.h.engine.onSceneRefused = [&refused](const std::string& name) { refused.push_back(name); };
        ASSERT_TRUE(s.h.driver.start("Office"));
        s.h.driver.step(2);
        if (midFrame) {
            s.h.driver.step();  // frame 3 asks
        } else {
            EXPECT_FALSE(s.h.driver.start("Attic"));
        }
        const std::string errors = s.h.errors.str();
        // One newline in total, and that at the very end, means exactly one complete line.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
        EXPECT_TRUE(errors.ends_with("\n"));
        EXPECT_NE(errors.find("Attic"), std::string::npos);
        EXPECT_EQ(refused, (std::vector<std::string>{"Attic"}));

        Probe& second = probeAt(s.h.driver, "Second");
        const int ticks = second.ticks;
        s.h.driver.step(4);
        EXPECT_EQ(s.h.engine.activeSceneName(), "Office");
        EXPECT_EQ(s.officeBuilds, 1);
        // Four frames of 0.25 s against a tick every 0.25 s give four more ticks, so the old
        // routine kept its rhythm through the refusal.
        EXPECT_EQ(second.ticks, ticks + 4);
    }
}

// Indices follow the order of the addScene calls, from Start at 0 to Night at 3; -1 stands for no
// active scene and for an unknown name.
TEST(Scenes, aSceneIsKnownByItsIndexInTheList) {
    Scenes s;
    std::vector<std::pair<std::string, int>> started;
    s.h.engine.onSceneStarted = [&started](const std::string& name, int index) { started.emplace_back(name, index); };
    const std::vector<std::string> names{"Start", "Office", "Menu", "Night"};
    EXPECT_EQ(s.h.engine.sceneNames(), names);
    EXPECT_EQ(s.h.engine.activeSceneIndex(), -1);
    for (int i = 0; i < 4; ++i) {
        const std::string& name = names[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.h.engine.sceneIndex(name), i);
        // No frame is stepped here: unlike loadScene during a frame, startScene has switched
        // scenes by the time it returns.
        ASSERT_TRUE(s.h.engine.startScene(name));
        EXPECT_EQ(s.h.engine.activeSceneIndex(), i);
        EXPECT_EQ(s.h.engine.activeSceneName(), name);
        EXPECT_EQ(started.back(), std::make_pair(name, i));
    }
    EXPECT_EQ(s.h.engine.sceneIndex("Attic"), -1);
    // The lookup is case-sensitive.
    EXPECT_EQ(s.h.engine.sceneIndex("office"), -1);
}

TEST(Scenes, loadingTheCurrentSceneBuildsItAfresh) {
    Scenes s;
    s.askFor = {"Office"};
    ASSERT_TRUE(s.h.driver.start("Office"));
    s.h.driver.step(3);

    EXPECT_EQ(s.officeBuilds, 2);
    EXPECT_EQ(s.officeRoutinesDestroyed, 1);
    EXPECT_EQ(s.h.engine.scheduler().count(), 1u);  // the new Second's tick
    EXPECT_EQ(countIn(s.log, "first.start"), 2);
    ASSERT_NE(s.h.driver.find("First"), nullptr);
    // A single script on First shows that the builder got a new tree and didn't add to the old
    // one.
    EXPECT_EQ(s.h.driver.find("First")->scripts().size(), 1u);
}

TEST(Scenes, destroyingTheEngineDestroysTheRoutinesOfItsScene) {
    // Lives outside the block because the routine writes to it while the harness is being
    // destroyed.
    int destroyed = 0;
    {
        Log log;
        Harness h;
        h.engine.addScene("Office", [&](SceneObject& root, Engine&) {
            Probe& p = root.addChild("Office").addScript<Probe>(log, "office");
            p.onStartDo = [&destroyed](Probe& self) { self.startRoutine(self.tick(1.0, &destroyed)); };
        });
        ASSERT_TRUE(h.driver.start("Office"));
        h.driver.step(3);
        // The tick is still alive after three frames, so the count of 1 after the block can only
        // come from the teardown.
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace qm::test
