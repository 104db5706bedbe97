// What scripts hear and when: onEnable, start, update, onFocus, at scene start, when
// objects are shown later, and while the application has no focus.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

namespace qm::test {
namespace {

// Root
//   A [a1, a2]
//     A1 [a11]
//   B (hidden) [b]
//     B1 [b11]
//   C [c]
//     C1 [c11]
struct Tree {
    // Declared before the harness, so it is destroyed after it: the scripts keep writing into this
    // log for as long as the engine lives.
    Log log;
    Harness h;
    Probe* b = nullptr;

    // The scene builder captures `this`, so a Tree must stay where it was constructed; copying or
    // moving one would leave the builder writing to the old object.
    explicit Tree(double dt = 1.0 / 60.0) : h(dt) {
        h.engine.addScene("Office", [this](SceneObject& root, Engine&) {
            SceneObject& a = root.addChild("A");
            a.addScript<Probe>(log, "a1");
            a.addScript<Probe>(log, "a2");
            a.addChild("A1").addScript<Probe>(log, "a11");
            SceneObject& bObject = root.addChild("B");
            b = &bObject.addScript<Probe>(log, "b");
            bObject.addChild("B1").addScript<Probe>(log, "b11");
            // Hidden only after its script and child have been added. B1 is not hidden itself; b11
            // stays silent because an ancestor is hidden.
            bObject.hide();
            SceneObject& c = root.addChild("C");
            c.addScript<Probe>(log, "c");
            c.addChild("C1").addScript<Probe>(log, "c11");
        });
    }
};

TEST(Lifecycle, atSceneStartEveryActiveScriptHearsOnEnableThenEveryOneHearsStartInSceneOrder) {
    Tree tree;
    ASSERT_TRUE(tree.h.driver.start("Office"));
    const Log& log = tree.log;

    // Scene order is depth first: an object's own scripts in the order they were added, then its
    // children. That puts a11 before c, and the B branch is left out altogether.
    const Log enables{"a1.enable", "a2.enable", "a11.enable", "c.enable", "c11.enable"};
    const Log starts{"a1.start", "a2.start", "a11.start", "c.start", "c11.start"};
    // The first five entries being exactly the enables proves that no start slips in between them,
    // not even a1's before c11 is enabled.
    EXPECT_EQ(Log(log.begin(), log.begin() + 5), enables);
    EXPECT_EQ(entriesEndingWith(log, ".start"), starts);
    EXPECT_EQ(countIn(log, "b.enable") + countIn(log, "b11.enable"), 0);

    // Each hears the current focus once, after its start; before any update.
    tree.h.driver.step();
    // Every script's focus entry, even that of c11 at the end of the scene, is compared with the
    // update of a1 at its beginning. Focus calls interleaved with updates, script by script, would
    // therefore fail.
    for (const char* name : {"a1", "a2", "a11", "c", "c11"}) {
        SCOPED_TRACE(name);
        const std::string n = name;
        const long start = indexIn(log, n + ".start");
        const long focus = indexIn(log, n + ".focus(true)");
        EXPECT_EQ(countIn(log, n + ".focus(true)"), 1);
        EXPECT_GT(focus, start);
        EXPECT_LT(focus, indexIn(log, "a1.update"));
    }
}

TEST(Lifecycle, showingAnObjectEnablesItsScriptsInsideTheCallAndHidingDisablesThem) {
    Tree tree;
    ASSERT_TRUE(tree.h.driver.start("Office"));
    tree.h.driver.step();
    SceneObject& b = *tree.h.driver.find("B");

    // No frame runs between clearing the log and comparing it, so whatever the log holds was
    // written inside show() itself. The same holds for hide() below.
    tree.log.clear();
    b.show();
    EXPECT_EQ(tree.log, (Log{"b.enable", "b11.enable"}));

    tree.log.clear();
    b.hide();
    EXPECT_EQ(tree.log, (Log{"b.disable", "b11.disable"}));
}

// Each round runs one frame shown and one frame hidden. Six frames thus give three updates, and
// start must not be repeated by the second and third show.
TEST(Lifecycle, anObjectShownAgainHearsOnEnableEachTimeButStartOnlyOnce) {
    Tree tree;
    ASSERT_TRUE(tree.h.driver.start("Office"));
    SceneObject& b = *tree.h.driver.find("B");
    for (int i = 0; i < 3; ++i) {
        b.show();
        tree.h.driver.step();
        b.hide();
        tree.h.driver.step();
    }
    EXPECT_EQ(countIn(tree.log, "b.enable"), 3);
    EXPECT_EQ(countIn(tree.log, "b.disable"), 3);
    EXPECT_EQ(countIn(tree.log, "b.start"), 1);
    EXPECT_EQ(countIn(tree.log, "b.update"), 3);
}

// Who shows the hidden panel, in frame 3.
enum class ShownBy { TestBetweenFrames, EarlierScriptsUpdate, LaterScriptsUpdate, Routine, Tap };

// Two of these sit on either side of the panel in scene order, and `early_` tells them apart. For
// each ShownBy value at most one of them acts; for TestBetweenFrames neither does, as the test
// shows the panel itself.
class Shower : public Probe {
public:
    Shower(Log& log, std::string name, ShownBy by, bool early) : Probe(log, std::move(name)), by_(by), early_(early) {}

    // The entry is written after show() has returned, so anything show() causes directly stands
    // before "panel shown" in the log.
    void showPanel() {
        engine().root()->child("Panel")->show();
        log().push_back("panel shown");
    }
    Routine showLater() {
        // Started at scene start, this falls due at 0.3. With frames at 0, 0.25 and 0.5 it wakes
        // in the third, the same frame the other ways use.
        co_await waitSeconds(0.3);
        showPanel();
    }

protected:
    void start() override {
        Probe::start();
        // Without this the late instance would also start the routine or take taps, and the panel
        // could be shown twice.
        if (!early_) return;
        if (by_ == ShownBy::Routine) startRoutine(showLater());
        if (by_ == ShownBy::Tap) object().onTap = [this] { showPanel(); };
    }
    void update(float dt) override {
        Probe::update(dt);
        const bool mine =
            (by_ == ShownBy::EarlierScriptsUpdate && early_) || (by_ == ShownBy::LaterScriptsUpdate && !early_);
        // The frame number limits this to a single call, although update runs in every frame.
        if (mine && engine().frameCount() == 3) showPanel();
    }

private:
    ShownBy by_;
    bool early_;
};

class ShownLater : public ::testing::TestWithParam<ShownBy> {};

TEST_P(ShownLater, anObjectHiddenAtSceneStartHearsStartWhenFirstShownBeforeItsFirstUpdate) {
    const ShownBy by = GetParam();
    Log log;
    Harness h(0.25);
    h.engine.addScene("Office", [&](SceneObject& root, Engine&) {
        SceneObject& early = root.addChild("Early");
        // Gives the object an area, so that the tap queued at {50, 50} has something to hit.
        early.size = {100, 100};
        early.addScript<Shower>(log, "early", by, true);
        SceneObject& panel = root.addChild("Panel");
        panel.addScript<Probe>(log, "panel");
        panel.hide();
        root.addChild("Late").addScript<Shower>(log, "late", by, false);
    });
    ASSERT_TRUE(h.driver.start("Office"));
    EXPECT_EQ(countIn(log, "panel.start"), 0);

    h.driver.step(2);  // t = 0, 0.25
    // Queued between frames 2 and 3, so it is handled in frame 3.
    if (by == ShownBy::Tap) h.engine.queueTap({50, 50});
    if (by == ShownBy::TestBetweenFrames) {
        h.engine.root()->child("Panel")->show();
        log.push_back("panel shown");
    }
    h.driver.step();  // frame 3, t = 0.5
    // Marks the frame boundary in the log, so that entries of frame 3 can be told from those of
    // frame 4.
    log.push_back("frame 3 ended");
    h.driver.step(2);

    const long shown = indexIn(log, "panel shown");
    ASSERT_GE(shown, 0);
    // Directly before "panel shown" comes the enable and not the start: showing an object enables
    // its scripts at once but leaves start for later.
    EXPECT_EQ(log[static_cast<std::size_t>(shown - 1)], "panel.enable");  // inside the show call
    EXPECT_EQ(countIn(log, "panel.start"), 1);
    const long start = indexIn(log, "panel.start");
    EXPECT_GT(start, shown);
    EXPECT_EQ(log[static_cast<std::size_t>(start + 1)], "panel.focus(true)");
    EXPECT_LT(start, indexIn(log, "panel.update"));
    // At the latest at the start of the frame after the one it was shown in.
    const long nextFrame = indexIn(log, "frame 3 ended") + 1;
    // The first update by any script after the marker stands for the beginning of updates in frame
    // 4. If none is found, -1 stays and the comparison below fails.
    long firstUpdateAfter = -1;
    for (std::size_t i = static_cast<std::size_t>(nextFrame); i < log.size(); ++i) {
        if (log[i].ends_with(".update")) {
            firstUpdateAfter = static_cast<long>(i);
            break;
        }
    }
    EXPECT_LT(start, firstUpdateAfter);
}

// The names are looked up by enum value, so their order must follow ShownBy. GoogleTest accepts
// only letters, digits and underscores in them.
std::string shownByName(const ::testing::TestParamInfo<ShownBy>& info) {
    static const char* names[] = {"BetweenFrames", "ByAnEarlierScriptsUpdate", "ByALaterScriptsUpdate", "ByARoutine",
                                  "ByATap"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, ShownLater,
                         ::testing::Values(ShownBy::TestBetweenFrames, ShownBy::EarlierScriptsUpdate,
                                           ShownBy::LaterScriptsUpdate, ShownBy::Routine, ShownBy::Tap),
                         shownByName);

TEST(Lifecycle, aScriptAddedToAnActiveObjectDuringPlayIsEnabledAndStartedBeforeItsFirstUpdate) {
    Log log;
    Harness h;
    h.engine.addScene("Office", [&](SceneObject& root, Engine&) { root.addChild("Office"); });
    ASSERT_TRUE(h.driver.start("Office"));
    h.driver.step();

    // Added between frames, when the scene has long been started. The whole log is compared below,
    // so a second start or an update ahead of start would show.
    h.driver.find("Office")->addScript<Probe>(log, "late");
    h.driver.step(2);
    EXPECT_EQ(log, (Log{"late.enable", "late.start", "late.focus(true)", "late.update", "late.update"}));
}

TEST(Lifecycle, updateHearsTheTimeSinceThePreviousFrame) {
    Log log;
    Harness h;
    Probe* probe = nullptr;
    h.engine.addScene("Office", [&](SceneObject& root, Engine&) {
        probe = &root.addChild("Office").addScript<Probe>(log, "office");
    });
    ASSERT_TRUE(h.driver.start("Office"));
    // Calls the engine directly, since the driver would space the frames evenly. The first frame
    // hears 0, then 0.5 - 0, 0.75 - 0.5 and 2.0 - 0.75. These are exact in binary, so plain
    // equality works.
    for (double t : {0.0, 0.5, 0.75, 2.0}) h.engine.runFrame(t);
    EXPECT_EQ(probe->dts, (std::vector<float>{0.0f, 0.5f, 0.25f, 1.25f}));
}

// --- Focus -----------------------------------------------------------------------------

TEST(Lifecycle, withoutFocusNoGameTimePassesWhileFocusNotificationsStillArrive) {
    Log log;
    Harness h(0.1);
    Probe* guard = nullptr;
    int destroyed = 0;
    h.engine.addScene("Office", [&](SceneObject& root, Engine&) {
        guard = &root.addChild("Guard").addScript<Probe>(log, "guard");
        // Updates are counted but kept out of the log, so the exact comparisons below deal with
        // focus and tick entries alone.
        guard->logUpdates = false;
        guard->onStartDo = [&destroyed](Probe& p) { p.startRoutine(p.tick(0.1, &destroyed)); };
        // This script is never enabled, so it must not hear of focus changes either; an entry from
        // it would break the log comparisons.
        SceneObject& hidden = root.addChild("Hidden");
        hidden.addScript<Probe>(log, "hidden");
        hidden.hide();
    });
    ASSERT_TRUE(h.driver.start("Office"));
    h.driver.step(5);  // t = 0 .. 0.4
    ASSERT_EQ(guard->updates, 5);
    // Five frames but four ticks: the routine began at time 0 with a wait of 0.1, so the frame at
    // 0 has nothing to wake.
    ASSERT_EQ(guard->ticks, 4);
    const double time = h.driver.time();
    const double next = h.driver.nextFrameTime();

    log.clear();
    h.driver.setFocus(false);
    // Without focus step() returns false and runs no frame, so neither the clock nor the next
    // frame time moves.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(h.driver.step());
    h.driver.advance(5.0);  // ends at once rather than spinning
    EXPECT_EQ(log, (Log{"guard.focus(false)"}));
    EXPECT_EQ(h.driver.time(), time);
    EXPECT_EQ(h.driver.nextFrameTime(), next);
    EXPECT_EQ(guard->updates, 5);
    EXPECT_EQ(guard->ticks, 4);

    h.driver.setFocus(true);
    EXPECT_TRUE(h.driver.step());
    // The focus notice precedes the tick of the resumed frame, so a script knows it has focus
    // again before its routines go on.
    EXPECT_EQ(log, (Log{"guard.focus(false)", "guard.focus(true)", "guard.tick"}));
    EXPECT_EQ(h.driver.time(), next);
    EXPECT_EQ(guard->updates, 6);
    // One ordinary step, from 0.4 to 0.5. The ten refused steps and the advance of 5 seconds leave
    // no trace in dt.
    EXPECT_FLOAT_EQ(guard->dts.back(), 0.1f);
    EXPECT_NEAR(guard->tickTimes.back(), 0.5, 1e-12);
}

TEST(Lifecycle, aSceneStartedWithoutFocusHearsThatRightAfterStart) {
    for (bool focus : {true, false}) {
        SCOPED_TRACE(focus);
        Log log;
        Harness h;
        // An empty scene comes first so that focus can be set, and a frame run, before the scene
        // under test exists.
        h.engine.addScene("Start", [](SceneObject&, Engine&) {});
        h.engine.addScene("Office",
                          [&](SceneObject& root, Engine&) { root.addChild("Office").addScript<Probe>(log, "office"); });
        ASSERT_TRUE(h.driver.start("Start"));
        h.driver.setFocus(focus);
        h.driver.step();

        ASSERT_TRUE(h.driver.start("Office"));
        // No frame runs after start(), so all three entries, the focus one included, were written
        // during that call.
        EXPECT_EQ(log, (Log{"office.enable", "office.start", focus ? "office.focus(true)" : "office.focus(false)"}));
    }
}

}  // namespace
}  // namespace qm::test
