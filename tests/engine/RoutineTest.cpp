// Routines and their scheduler: when a routine runs, when it wakes, in which order,
// whom it belongs to and when it stops.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>

#include "EngineTestSupport.h"
#include "platform/engine/Scheduler.h"

namespace qm::test {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two times differ when a deadline falls between frames: a routine due at 0.5 that is resumed
// by the frame at 0.8 has logical 0.5 and frameTime 0.8.
struct Wake {
    std::string who;
    double logical = 0;       // the routine's own time on waking
    double frameTime = 0;     // the time of the frame that resumed it
    std::uint64_t frame = 0;  // and that frame's number (the first frame is 1)
};

// A script whose routines note when they wake.
class Timer : public Script {
public:
    // Lets each test choose which routines begin at scene start without a script class of its own.
    std::function<void(Timer&)> onStartDo;
    std::vector<Wake> wakes;
    int firstSteps = 0;
    int destroyed = 0;  // routine frames torn down

    // Waits each of `waits` in turn, noting every wake.
    Routine waitsInTurn(std::string who, std::vector<double> waits) {
        // A local of the coroutine, so it is destroyed with the coroutine's frame, whether the
        // routine ran to its end or was stopped in a wait. That is how `destroyed` counts both.
        Guard guard(destroyed);
        // Counted before the first wait, so it stays 0 if the routine was created but never run.
        ++firstSteps;
        // `who` and `waits` are parameters by value and so live in the coroutine's frame.
        // References to the caller's temporaries would dangle after the first co_await.
        for (double s : waits) {
            co_await waitSeconds(s);
            note(who);
        }
    }
    // It has no end of its own, so it goes away only when it is stopped. Each period counts from
    // the previous deadline and not from the frame that happened to resume the routine.
    Routine every(std::string who, double period) {
        Guard guard(destroyed);
        ++firstSteps;
        for (;;) {
            co_await waitSeconds(period);
            note(who);
        }
    }
    // Notes "<who> begins" in its first step, then waits once.
    Routine beginsThenWaits(std::string who, double seconds) {
        note(who + " begins");
        co_await waitSeconds(seconds);
        note(who);
    }
    // Starts the inner routine from code the scheduler has resumed, where now() is the outer
    // routine's deadline and may lie before the frame's time.
    Routine wakesThenStarts(double seconds, std::string inner, double innerWait) {
        co_await waitSeconds(seconds);
        note("outer");
        startRoutine(beginsThenWaits(inner, innerWait));
    }

    void note(const std::string& who) { wakes.push_back({who, now(), engine().time(), engine().frameCount()}); }
    std::vector<std::string> whoWoke() const {
        std::vector<std::string> out;
        for (const auto& w : wakes) out.push_back(w.who);
        return out;
    }

protected:
    void start() override {
        // An empty function means that the test starts its routines itself.
        if (onStartDo) onStartDo(*this);
    }
};

// A scene "Night" with one object "Clock" carrying a Timer.
Timer& buildClock(Harness& h, std::function<void(Timer&)> onStart = {}) {
    // `onStart` is captured by value because the engine keeps this builder beyond the present
    // call.
    h.engine.addScene("Night", [onStart](SceneObject& root, Engine&) {
        // Assigned after addScript has returned, which is in time only because start() is not
        // called from within addScript.
        root.addChild("Clock").addScript<Timer>().onStartDo = onStart;
    });
    EXPECT_TRUE(h.driver.start("Night"));
    // The cast relies on the Timer being the first script on "Clock". The reference belongs to the
    // scene, so it must not outlive the harness.
    return static_cast<Timer&>(*h.driver.find("Clock")->scripts().front());
}

// --- When a routine runs and wakes ------------------------------------------------------

class Eager : public Script {
public:
    Log log;
    Routine clock() {
        log.push_back("first step");
        co_await waitSeconds(1);
        log.push_back("second step");
    }

protected:
    void start() override {
        startRoutine(clock());
        // Logged after the call, so its place in the log shows whether the first step ran inside
        // startRoutine or was put off to a later frame.
        log.push_back("startRoutine returned");
    }
};

TEST(Routines, startingOneRunsItsFirstStepInsideTheCall) {
    Harness h;
    Eager* eager = nullptr;
    h.engine.addScene("Night", [&](SceneObject& root, Engine&) { eager = &root.addChild("Clock").addScript<Eager>(); });
    ASSERT_TRUE(h.driver.start("Night"));
    EXPECT_EQ(eager->log, (Log{"first step", "startRoutine returned"}));

    // The wait began at time 0, so its deadline is 1.0, and the frame that reaches exactly this
    // time already counts.
    h.driver.advance(1.0);
    EXPECT_EQ(eager->log, (Log{"first step", "startRoutine returned", "second step"}));
}

TEST(RoutineTiming, aOneSecondWaitIsNotOverAfter095SecondsButIsAfter01More) {
    Harness h(0.05);
    Timer& timer = buildClock(h, [](Timer& t) { t.startRoutine(t.waitsInTurn("clock", {1.0})); });

    // The last of these frames is 0.05 short of the deadline; the next 0.1 covers the frame at 1.0
    // and one beyond it.
    h.driver.advance(0.95);
    EXPECT_TRUE(timer.wakes.empty());

    h.driver.advance(0.1);
    ASSERT_EQ(timer.wakes.size(), 1u);
    // The wake happens at the deadline itself, not at the end of the advance at 1.05.
    EXPECT_EQ(timer.wakes[0].logical, 1.0);
    EXPECT_EQ(timer.wakes[0].frameTime, 1.0);
}

// Frame times, as a front end hands them to Engine::runFrame.
std::vector<double> fixedRate(double fps, double until) {
    std::vector<double> times;
    // Each time is a division and not a running sum, so rounding does not build up: frame 60 at 60
    // fps is exactly 1.0.
    for (std::uint64_t k = 0; static_cast<double>(k) / fps <= until; ++k) {
        times.push_back(static_cast<double>(k) / fps);
    }
    return times;
}

// Uneven steps whose sums are exact in binary, so the frame that first reaches a
// deadline is unambiguous.
std::vector<double> uneven(double /*fps*/, double until) {
    // All are multiples of 1/256, namely 8, 2, 6, 4 and 5 of them, so one round of five frames
    // takes 25/256 of a second.
    const double steps[] = {1.0 / 32, 1.0 / 128, 3.0 / 128, 1.0 / 64, 5.0 / 256};
    std::vector<double> times{0.0};
    // The loop stops after adding the first time beyond `until`, so the list always reaches past
    // it.
    for (std::size_t i = 0; times.back() <= until; ++i) times.push_back(times.back() + steps[i % 5]);
    return times;
}

// One row of the table. `frames` makes the frame pattern part of the case; `uneven` has the same
// signature as `fixedRate` but ignores the rate.
struct ChainCase {
    const char* name;
    double wait;
    int count;
    double lastDeadline;  // count * wait, as a real number
    std::vector<double> (*frames)(double fps, double until);
};

class ChainedWaits : public ::testing::TestWithParam<ChainCase> {};

// A clock that waits `wait` seconds `count` times reaches its last step at its summed
// deadline, in the first frame that reaches it, whatever the frame rate.
TEST_P(ChainedWaits, endAtTheirSummedDeadlineInTheFirstFrameThatReachesIt) {
    const ChainCase& c = GetParam();
    Harness h;
    Timer& timer = buildClock(h, [&c](Timer& t) {
        t.startRoutine(t.waitsInTurn("clock", std::vector<double>(static_cast<std::size_t>(c.count), c.wait)));
    });
    // The frames go on for a second past the last deadline, so a late wake is still recorded and
    // fails the frame check instead of merely being missing.
    const std::vector<double> frames = c.frames(60.0, c.lastDeadline + 1.0);
    for (double t : frames) h.engine.runFrame(t);

    ASSERT_EQ(timer.wakes.size(), static_cast<std::size_t>(c.count));
    // Each wake's logical time is its deadline: the previous one plus the wait.
    double deadline = 0;
    // The expected deadline is summed in the same way, one wait after another, so the comparison
    // can be exact even for 1.05, which has no exact binary form.
    for (const Wake& w : timer.wakes) {
        deadline += c.wait;
        ASSERT_EQ(w.logical, deadline);
    }
    EXPECT_NEAR(timer.wakes.back().logical, c.lastDeadline, 1e-9);
    // Whole seconds add up without rounding, so here the sum must equal the real-number deadline
    // exactly.
    if (c.wait == 1.0) {
        EXPECT_EQ(timer.wakes.back().logical, c.lastDeadline);
    }

    // Seen in the first frame at or after the real-number deadline, not one later.
    double expectedFrame = 0;
    // With 1.05 the last deadline, 376.95, falls right on a frame: 376.95 * 60 = 22617. The
    // rounding gathered over 359 waits must not push the wake into the next frame, and the 1e-12
    // keeps this search from doing so.
    for (double t : frames) {
        if (t >= c.lastDeadline - 1e-12) {
            expectedFrame = t;
            break;
        }
    }
    EXPECT_EQ(timer.wakes.back().frameTime, expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Routines, ChainedWaits,
                         ::testing::Values(ChainCase{"OneSecondAt60Fps", 1.0, 359, 359.0, fixedRate},
                                           ChainCase{"OneSecondAtAnUnevenRate", 1.0, 359, 359.0, uneven},
                                           ChainCase{"OnePointZeroFiveSecondsAt60Fps", 1.05, 359, 376.95, fixedRate}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoutineTiming, aLoopWakesOncePerDeadlineInsideOneLongFrameEachAtItsOwnTime) {
    Harness h(1.0);
    Timer& timer = buildClock(h, [](Timer& t) {
        t.startRoutine(t.every("loop", 0.1));
        t.startRoutine(t.waitsInTurn("once", {0.55}));
    });
    h.driver.step();  // t = 0
    EXPECT_TRUE(timer.wakes.empty());

    h.driver.step();  // t = 1
    // Ten wakes of the loop, at 0.1 to 1.0, and one of the single wait.
    ASSERT_EQ(timer.wakes.size(), 11u);
    // "once" is due at 0.55, between the loop's fifth wake at 0.5 and its sixth at 0.6, so wakes
    // of different routines have to be merged by deadline.
    EXPECT_EQ(timer.whoWoke(), (std::vector<std::string>{"loop", "loop", "loop", "loop", "loop", "once", "loop", "loop",
                                                         "loop", "loop", "loop"}));
    int k = 0;
    for (const Wake& w : timer.wakes) {
        EXPECT_EQ(w.frameTime, 1.0);
        if (w.who == "loop") {
            // `k` moves on only for the loop's own wakes, so "once" does not shift the expected
            // times.
            EXPECT_NEAR(w.logical, 0.1 * ++k, 1e-12);
        }
    }
    EXPECT_EQ(timer.wakes[5].logical, 0.55);

    h.driver.step();  // t = 2
    // Ten more wakes, at 1.1 to 2.0. The long frame before has neither lost a deadline nor moved
    // the later ones.
    EXPECT_EQ(timer.wakes.size(), 21u);
    EXPECT_NEAR(timer.wakes.back().logical, 2.0, 1e-12);
}

TEST(RoutineTiming, routinesDueInOneFrameWakeInDeadlineOrderTiesInTheOrderTheyBeganToWait) {
    Harness h(1.0);
    Timer& timer = buildClock(h, [](Timer& t) {
        // These waits are exact in binary, so 0.125 + 0.375, 0.25 + 0.25 and 0.5 are true ties and
        // not merely close.
        t.startRoutine(t.waitsInTurn("E", {0.125, 0.375}));
        t.startRoutine(t.waitsInTurn("A", {0.5}));
        t.startRoutine(t.waitsInTurn("B", {0.25}));
        t.startRoutine(t.waitsInTurn("C", {0.5}));
        t.startRoutine(t.waitsInTurn("D", {0.25, 0.25}));
    });
    // The second frame lies beyond every deadline, so all the wakes happen in it and their order
    // is the scheduler's choice alone.
    h.driver.step(2);  // t = 0, then t = 1

    // E's and D's second waits end at 0.5 too, but began (at 0.125 and 0.25) after A's
    // and C's.
    EXPECT_EQ(timer.whoWoke(), (std::vector<std::string>{"E", "B", "D", "A", "C", "E", "D"}));
    // At 0.25 B precedes D because it was started first. At 0.5 the order is A, C, E, D, the order
    // in which those waits began.
    const double expected[] = {0.125, 0.25, 0.25, 0.5, 0.5, 0.5, 0.5};
    for (std::size_t i = 0; i < timer.wakes.size(); ++i) EXPECT_EQ(timer.wakes[i].logical, expected[i]) << i;
}

// Where a routine is started, and the logical time it starts from.
enum class StartedFrom { Start, Update, Tap, AnotherRoutine };

// `from` selects a single way of starting the probe: start() launches it directly or through an
// outer routine, or installs the tap handler, and update() deals with the remaining case.
class StartsFrom : public Timer {
public:
    StartedFrom from = StartedFrom::Start;

protected:
    void start() override {
        switch (from) {
        case StartedFrom::Start: startRoutine(beginsThenWaits("probe", 0.25)); break;
        case StartedFrom::AnotherRoutine: startRoutine(wakesThenStarts(0.5, "probe", 0.25)); break;
        case StartedFrom::Tap: object().onTap = [this] { startRoutine(beginsThenWaits("probe", 0.25)); }; break;
        case StartedFrom::Update: break;
        }
    }
    void update(float) override {
        // Frame 3 is the one at 0.8. The test on the number also keeps later updates from starting
        // a second probe.
        if (from == StartedFrom::Update && engine().frameCount() == 3) {
            startRoutine(beginsThenWaits("probe", 0.25));
        }
    }
};

struct StartCase {
    const char* name;
    StartedFrom from;
    double beginsAt;
    double wakesAt;
    std::uint64_t wakesInFrame;
};

class RoutineStartTime : public ::testing::TestWithParam<StartCase> {};

// Frames at 0, 0.4, 0.8, 1.2 (numbers 1 to 4). From inside a routine woken at 0.5 in the
// frame at 0.8, a new routine starts at 0.5; from start, update or a tap it starts at
// the frame's time.
TEST_P(RoutineStartTime, isTheStartersLogicalTimeAndItsWaitsCountFromThere) {
    const StartCase& c = GetParam();
    Harness h(0.4);
    StartsFrom* script = nullptr;
    h.engine.addScene("Night", [&](SceneObject& root, Engine&) {
        SceneObject& clock = root.addChild("Clock");
        clock.size = {100, 100};
        script = &clock.addScript<StartsFrom>();
        script->from = c.from;
    });
    ASSERT_TRUE(h.driver.start("Night"));
    // Frames 1 and 2, at 0 and 0.4. A tap queued after them is handled in frame 3, at 0.8, the
    // frame in which the update case begins too.
    h.driver.step(2);
    if (c.from == StartedFrom::Tap) h.engine.queueTap({50, 50});
    h.driver.step(2);

    std::vector<Wake> probe;
    for (const Wake& w : script->wakes) {
        // True when the name begins with "probe". It drops the "outer" entry that wakesThenStarts
        // adds, leaving the beginning and the wake.
        if (w.who.rfind("probe", 0) == 0) probe.push_back(w);
    }
    ASSERT_EQ(probe.size(), 2u);
    EXPECT_EQ(probe[0].who, "probe begins");
    EXPECT_DOUBLE_EQ(probe[0].logical, c.beginsAt);
    EXPECT_DOUBLE_EQ(probe[1].logical, c.wakesAt);
    // Started in start(), the probe is due at 0.25 and wakes in frame 2, at 0.4. Started at 0.8 it
    // is due at 1.05, in frame 4. Started by the routine woken at 0.5 it is due at 0.75, which
    // frame 3 already covers, so it begins and wakes in the same frame.
    EXPECT_EQ(probe[1].frame, c.wakesInFrame);
}

INSTANTIATE_TEST_SUITE_P(Routines, RoutineStartTime,
                         ::testing::Values(StartCase{"FromStart", StartedFrom::Start, 0.0, 0.25, 2},
                                           StartCase{"FromUpdate", StartedFrom::Update, 0.8, 1.05, 4},
                                           StartCase{"FromATap", StartedFrom::Tap, 0.8, 1.05, 4},
                                           StartCase{"FromAnotherRoutine", StartedFrom::AnotherRoutine, 0.5, 0.75, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Waits that last one frame -----------------------------------------------------------

enum class ShortWait { Zero, Negative, NaN, MinusInfinity, TooSmallToCount, NextFrame, TrueCondition };

// Makes one wait of the chosen kind from the chosen place, and records the frame numbers on both
// sides of it.
class OneFrameWaiter : public Script {
public:
    ShortWait kind = ShortWait::Zero;
    StartedFrom from = StartedFrom::Start;
    std::uint64_t beganIn = 0;
    // 0 is also the frame number before the first frame, so it is `wakes` that tells whether the
    // wait ended at all.
    std::uint64_t wokeIn = 0;
    double wokeAt = -1;
    double wokeFrameTime = -1;
    int wakes = 0;

    Routine waitOnce() {
        beganIn = engine().frameCount();
        switch (kind) {
        case ShortWait::Zero: co_await waitSeconds(0); break;
        case ShortWait::Negative: co_await waitSeconds(-1); break;
        case ShortWait::NaN: co_await waitSeconds(kNaN); break;
        case ShortWait::MinusInfinity: co_await waitSeconds(-kInfinity); break;
        // Added to 0.5 this rounds back to 0.5, so the deadline equals the time the wait began. It
        // must still take a frame, or a loop of such waits would never leave the current one.
        case ShortWait::TooSmallToCount: co_await waitSeconds(1e-300); break;
        case ShortWait::NextFrame: co_await nextFrame(); break;
        // The condition holds already, yet the routine must not go on at once: the first test
        // comes in the next frame.
        case ShortWait::TrueCondition: co_await until([] { return true; }); break;
        }
        ++wakes;
        wokeIn = engine().frameCount();
        wokeAt = now();
        wokeFrameTime = engine().time();
    }
    Routine waitOnceLater() {
        // Wakes in frame 3, at 0.5, so that the wait under test begins in the same frame as in the
        // update and tap cases.
        co_await waitSeconds(0.5);
        startRoutine(waitOnce());
    }

protected:
    void start() override {
        switch (from) {
        case StartedFrom::Start: startRoutine(waitOnce()); break;
        case StartedFrom::AnotherRoutine: startRoutine(waitOnceLater()); break;
        case StartedFrom::Tap: object().onTap = [this] { startRoutine(waitOnce()); }; break;
        case StartedFrom::Update: break;
        }
    }
    void update(float) override {
        if (from == StartedFrom::Update && engine().frameCount() == 3) startRoutine(waitOnce());
    }
};

class OneFrameWaits : public ::testing::TestWithParam<std::tuple<ShortWait, StartedFrom>> {};

// Zero, negative, NaN, minus infinity, a wait too small to change the time, the next
// frame and an already true condition all resume in the frame after the one they
// began in, at that frame's time; wherever the wait began.
TEST_P(OneFrameWaits, resumeInTheFollowingFrame) {
    const auto [kind, from] = GetParam();
    Harness h(0.25);
    OneFrameWaiter* waiter = nullptr;
    h.engine.addScene("Night", [&](SceneObject& root, Engine&) {
        SceneObject& clock = root.addChild("Clock");
        clock.size = {100, 100};
        waiter = &clock.addScript<OneFrameWaiter>();
        waiter->kind = kind;
        waiter->from = from;
    });
    ASSERT_TRUE(h.driver.start("Night"));
    h.driver.step(2);  // frames 1 and 2, at 0 and 0.25
    if (from == StartedFrom::Tap) h.engine.queueTap({50, 50});
    h.driver.step();  // frame 3, at 0.5: the update, the tap and the inner routine begin here
    // start() runs before the first frame, when the frame count is still 0, so a wait begun there
    // has to end in frame 1.
    const std::uint64_t expectedBegin = from == StartedFrom::Start ? 0 : 3;
    ASSERT_EQ(waiter->beganIn, expectedBegin);
    // Leaves room for a wake that comes too late, which would then show in `wokeIn`.
    h.driver.step(3);

    EXPECT_EQ(waiter->wakes, 1);
    EXPECT_EQ(waiter->wokeIn, expectedBegin + 1);
    // The routine's own time is that of the frame that resumed it, and not the time at which the
    // short wait nominally ended.
    EXPECT_NEAR(waiter->wokeAt, waiter->wokeFrameTime, 1e-12);
}

// Both tables are indexed by enum value, so they must keep the order of ShortWait and StartedFrom.
std::string oneFrameWaitName(const ::testing::TestParamInfo<OneFrameWaits::ParamType>& info) {
    static const char* kinds[] = {"Zero",      "Negative",     "NaN", "MinusInfinity", "TooSmallToCount",
                                  "NextFrame", "TrueCondition"};
    static const char* froms[] = {"FromStart", "FromUpdate", "FromATap", "FromAnotherRoutine"};
    return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) +
           froms[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Routines, OneFrameWaits,
                         ::testing::Combine(::testing::Values(ShortWait::Zero, ShortWait::Negative, ShortWait::NaN,
                                                              ShortWait::MinusInfinity, ShortWait::TooSmallToCount,
                                                              ShortWait::NextFrame, ShortWait::TrueCondition),
                                            ::testing::Values(StartedFrom::Start, StartedFrom::Update, StartedFrom::Tap,
                                                              StartedFrom::AnotherRoutine)),
                         oneFrameWaitName);

TEST(RoutineTiming, anInfiniteWaitNeverWakes) {
    Harness h(1e6);
    Timer& timer = buildClock(h, [](Timer& t) { t.startRoutine(t.waitsInTurn("forever", {kInfinity})); });
    // The last frame is at 999 million seconds, so a wait replaced by some large finite number
    // could be found out.
    h.driver.step(1000);  // a thousand frames of a million seconds each

    EXPECT_TRUE(timer.wakes.empty());
    // The routine is still held: an infinite wait is neither dropped nor treated as finished, and
    // its owner can still stop it.
    EXPECT_EQ(h.engine.scheduler().countOf(timer.object()), 1u);
}

// Watches a flag that a timed routine raises, counting how often the condition is tested.
class Watcher : public Timer {
public:
    int tests = 0;
    bool flag = false;

    Routine waitsForFlag() {
        // The scheduler runs this test itself, once per frame, without resuming the routine; it
        // resumes the routine only when the result is true.
        co_await until([this] {
            ++tests;
            return flag;
        });
        note("condition");
    }
    Routine raisesFlag(double after) {
        co_await waitSeconds(after);
        flag = true;
        note("timed");
    }
    Routine nextFrames() {
        for (;;) {
            co_await nextFrame();
            // Silent until the flag is up, so its first entry falls in the same frame as the other
            // two.
            if (flag) note("next frame");
        }
    }

protected:
    void start() override {
        // Started in the opposite order to the one they wake in.
        startRoutine(waitsForFlag());
        startRoutine(nextFrames());
        startRoutine(raisesFlag(0.5));
    }
};

TEST(RoutineTiming, aConditionIsFirstTestedInTheNextFrameThenOncePerFrameAfterTheTimedWakes) {
    Harness h(0.25);
    Watcher* watcher = nullptr;
    h.engine.addScene("Night",
                      [&](SceneObject& root, Engine&) { watcher = &root.addChild("Clock").addScript<Watcher>(); });
    ASSERT_TRUE(h.driver.start("Night"));
    // until() does not test its condition when the wait begins, only from the next frame on.
    EXPECT_EQ(watcher->tests, 0);

    h.driver.step();  // t = 0
    EXPECT_EQ(watcher->tests, 1);
    h.driver.step();  // t = 0.25
    EXPECT_EQ(watcher->tests, 2);
    h.driver.step();  // t = 0.5: the flag is raised by the timed wake, then tested
    EXPECT_EQ(watcher->tests, 3);
    // The reverse of the order they were started in, so the order comes from the kind of wait:
    // timed wakes first, then next-frame waits, then conditions. A condition therefore sees what
    // timed routines changed in the same frame.
    ASSERT_EQ(watcher->whoWoke(), (std::vector<std::string>{"timed", "next frame", "condition"}));
    EXPECT_EQ(watcher->wakes[2].logical, 0.5);
    EXPECT_EQ(watcher->wakes[2].frameTime, 0.5);

    h.driver.step(4);
    // Once the condition has been true it is not tested again, though four more frames have run.
    EXPECT_EQ(watcher->tests, 3);
}

// --- Ownership and stopping ----------------------------------------------------------

// The office's routines; one of them starts a blink of the office's own.
class Office : public Script {
public:
    std::string shown;
    int showWakes = 0;
    int blinks = 0;
    int showDestroyed = 0;
    int blinkDestroyed = 0;

    Routine ShowEnemy(std::string enemy) {
        Guard guard(showDestroyed);
        shown = enemy;
        // This calls the office's own startRoutine, so the blink belongs to the office object even
        // when ShowEnemy itself runs on behalf of another.
        startRoutine(blink());
        for (;;) {
            co_await waitSeconds(0.5);
            ++showWakes;
        }
    }
    Routine blink() {
        Guard guard(blinkDestroyed);
        for (;;) {
            co_await waitSeconds(0.25);
            ++blinks;
        }
    }
};

class Enemy : public Script {
public:
    Office* office = nullptr;

protected:
    // The coroutine is the office's, but startRoutine is this script's, so the routine belongs to
    // Garry's object and stops with it.
    void start() override { startRoutine(office->ShowEnemy("Garry")); }
};

TEST(Routines, belongToTheObjectOfTheScriptWhoseStartRoutineWasCalled) {
    Harness h(0.25);
    Office* office = nullptr;
    h.engine.addScene("Office", [&](SceneObject& root, Engine&) {
        office = &root.addChild("Office").addScript<Office>();
        root.addChild("Garry").addScript<Enemy>().office = office;
    });
    ASSERT_TRUE(h.driver.start("Office"));
    SceneObject& garry = *h.driver.find("Garry");
    SceneObject& officeObject = *h.driver.find("Office");
    EXPECT_EQ(h.engine.scheduler().countOf(garry), 1u);         // the office's ShowEnemy
    EXPECT_EQ(h.engine.scheduler().countOf(officeObject), 1u);  // the blink it started

    // No frame has run yet, so ShowEnemy is stopped in its very first wait; `showWakes` therefore
    // has to stay 0 below.
    garry.hide();
    EXPECT_EQ(office->shown, "Garry");
    EXPECT_EQ(office->showDestroyed, 1);
    EXPECT_EQ(office->blinkDestroyed, 0);
    h.driver.advance(1.0);
    EXPECT_EQ(office->showWakes, 0);
    // The blink goes on at 0.25, 0.5, 0.75 and 1.0, although the routine that started it is gone.
    EXPECT_GE(office->blinks, 4);

    officeObject.hide();
    EXPECT_EQ(office->blinkDestroyed, 1);
}

// An attack that switches off the object it was started on, with other routines of that
// object waiting in every way.
class Attacker : public Script {
public:
    Log log;
    int ownDestroyed = 0;
    int othersDestroyed = 0;
    // Starts at -1 so that an attack that never got as far as the hide cannot be mistaken for one
    // that destroyed nothing.
    int othersDestroyedRightAfterHide = -1;

    Routine attack() {
        Guard guard(ownDestroyed);
        co_await waitSeconds(0.25);
        log.push_back("attack hides its owner");
        object().hide();
        // Taken while the attack is still running, so it shows what had been destroyed by the time
        // hide() returned.
        othersDestroyedRightAfterHide = othersDestroyed;
        log.push_back("attack runs on after the hide");
        // The attack ends here. A running coroutine cannot be destroyed, so its own removal has to
        // wait until it suspends again.
        co_await waitSeconds(0.01);
        log.push_back("attack woke after it had stopped");
    }
    Routine dueLaterInTheFrame() {
        Guard guard(othersDestroyed);
        // Due after the attack's 0.25 but inside the same one-second frame. It must not wake,
        // although the frame's time was already past its deadline when the frame began.
        co_await waitSeconds(0.5);
        log.push_back("routine due later in the frame woke");
    }
    Routine waitsForever() {
        Guard guard(othersDestroyed);
        co_await waitSeconds(kInfinity);
        log.push_back("infinite wait woke");
    }
    Routine waitsForNothing() {
        Guard guard(othersDestroyed);
        co_await until([] { return false; });
    }
    Routine everyFrame() {
        Guard guard(othersDestroyed);
        for (;;) {
            co_await nextFrame();
            log.push_back("every frame");
        }
    }

protected:
    // One routine for each way of waiting, four besides the attack, so the hide has to find them
    // wherever the scheduler keeps them.
    void start() override {
        startRoutine(attack());
        startRoutine(dueLaterInTheFrame());
        startRoutine(waitsForever());
        startRoutine(waitsForNothing());
        startRoutine(everyFrame());
    }
};

TEST(Routines, aRoutineThatHidesItsOwnerRunsOnToItsNextWaitWhileTheOwnersOtherRoutinesStopAtOnce) {
    Harness h(1.0);
    Attacker* attacker = nullptr;
    h.engine.addScene("Night",
                      [&](SceneObject& root, Engine&) { attacker = &root.addChild("Garry").addScript<Attacker>(); });
    ASSERT_TRUE(h.driver.start("Night"));
    h.driver.step();  // t = 0
    // The frame at 0 has already let everyFrame write an entry, which does not concern the test.
    attacker->log.clear();

    h.driver.step();  // t = 1: the attack wakes at 0.25, the other timed routine was due at 0.5
    EXPECT_EQ(attacker->log, (Log{"attack hides its owner", "attack runs on after the hide"}));
    EXPECT_EQ(attacker->othersDestroyedRightAfterHide, 4);
    // The attack's locals are gone too, once: it was stopped at its next wait, neither left
    // hanging nor destroyed twice.
    EXPECT_EQ(attacker->ownDestroyed, 1);
    EXPECT_EQ(h.engine.scheduler().countOf(attacker->object()), 0u);

    // Showing the object brings none of the routines back, and start() does not run a second time
    // to begin new ones.
    attacker->object().show();
    h.driver.advance(5.0);
    EXPECT_EQ(attacker->log, (Log{"attack hides its owner", "attack runs on after the hide"}));
}

// Where a routine hides its own owner: in its first step (inside startRoutine), after a
// next-frame wake, or inside its own condition.
enum class HidesFrom { FirstStep, AfterNextFrame, InsideCondition };

class SelfHider : public Script {
public:
    HidesFrom where = HidesFrom::FirstStep;
    bool ranOnAfterHide = false;
    bool resumedAfterStopping = false;
    int destroyed = 0;

    // Each path hides the owner and then reaches a point where the routine would have to be
    // resumed to go on. Line by line, only the last statement tells that it was.
    Routine hideSelf() {
        Guard guard(destroyed);
        if (where == HidesFrom::AfterNextFrame) co_await nextFrame();
        if (where == HidesFrom::InsideCondition) {
            // Here the hide happens while the scheduler is testing the condition and the routine
            // is suspended. The test must be able to finish before the routine holding it is
            // destroyed.
            co_await until([this] {
                object().hide();
                ranOnAfterHide = true;
                // False, so the wait would go on if the routine were not stopped.
                return false;
            });
        } else {
            object().hide();
            ranOnAfterHide = true;
            co_await nextFrame();
        }
        resumedAfterStopping = true;
    }

protected:
    // For FirstStep the object is hidden inside startRoutine, inside start(), while the scene is
    // still starting.
    void start() override { startRoutine(hideSelf()); }
};

class SelfHiding : public ::testing::TestWithParam<HidesFrom> {};

TEST_P(SelfHiding, theRoutineRunsOnToItsNextWaitAndStopsThere) {
    Harness h;
    SelfHider* hider = nullptr;
    h.engine.addScene("Night", [&](SceneObject& root, Engine&) {
        hider = &root.addChild("Garry").addScript<SelfHider>();
        hider->where = GetParam();
    });
    ASSERT_TRUE(h.driver.start("Night"));
    // Two frames are enough for every case: the next-frame wake and the first test of the
    // condition both come in frame 1.
    h.driver.step(2);

    EXPECT_FALSE(hider->object().visible());
    EXPECT_TRUE(hider->ranOnAfterHide);
    EXPECT_EQ(hider->destroyed, 1);
    // Nothing may be left behind, even where the object was hidden before its routine had been
    // through a single wait.
    EXPECT_EQ(h.engine.scheduler().count(), 0u);

    hider->object().show();
    h.driver.step(3);
    EXPECT_FALSE(hider->resumedAfterStopping);
}

std::string selfHidingName(const ::testing::TestParamInfo<HidesFrom>& info) {
    // In the order of HidesFrom, whose value is the index.
    static const char* names[] = {"InItsFirstStep", "AfterANextFrameWake", "InsideItsCondition"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Routines, SelfHiding,
                         ::testing::Values(HidesFrom::FirstStep, HidesFrom::AfterNextFrame, HidesFrom::InsideCondition),
                         selfHidingName);

// A routine waiting in each way, on an object two levels down.
enum class WaitKind { Timed, NextFrame, Condition, Forever };
// The values index the table of paths in the test below, from the owner upwards.
enum class Hidden { Owner, Parent, Grandparent };

class Waiter : public Script {
public:
    WaitKind kind = WaitKind::Timed;
    int destroyed = 0;
    int resumed = 0;

    Routine waitAgainAndAgain() {
        Guard guard(destroyed);
        for (;;) {
            switch (kind) {
            case WaitKind::Timed: co_await waitSeconds(1); break;
            case WaitKind::NextFrame: co_await nextFrame(); break;
            case WaitKind::Condition: co_await until([] { return false; }); break;
            case WaitKind::Forever: co_await waitSeconds(kInfinity); break;
            }
            // Counts completed waits. With Condition and Forever it stays 0, so for those the
            // `destroyed` counter is what shows that the routine was stopped.
            ++resumed;
        }
    }

protected:
    void start() override { startRoutine(waitAgainAndAgain()); }
};

class HidingStopsRoutines : public ::testing::TestWithParam<std::tuple<WaitKind, Hidden>> {};

TEST_P(HidingStopsRoutines, destroysTheWaitingRoutineInsideTheCallAndShowingDoesNotResumeIt) {
    const auto [kind, hidden] = GetParam();
    Harness h(0.25);
    Waiter* waiter = nullptr;
    h.engine.addScene("Night", [&](SceneObject& root, Engine&) {
        // The routine's object is two levels below the topmost one hidden, so stopping has to
        // reach down through the whole branch.
        waiter = &root.addChild("Building").addChild("Hall").addChild("Garry").addScript<Waiter>();
        waiter->kind = kind;
    });
    ASSERT_TRUE(h.driver.start("Night"));
    h.driver.step(2);
    // A next-frame waiter has been resumed by now, so the later check compares with this count and
    // not with 0.
    const int resumedBefore = waiter->resumed;
    const char* paths[] = {"Building/Hall/Garry", "Building/Hall", "Building"};
    SceneObject& target = *h.driver.find(paths[static_cast<int>(hidden)]);

    target.hide();
    EXPECT_EQ(waiter->destroyed, 1);  // its locals' destructors ran before hide returned
    EXPECT_EQ(h.engine.scheduler().count(), 0u);

    target.show();
    // Long enough for the one-second wait to have ended several times if the routine had survived
    // the hide.
    h.driver.advance(3.0);
    EXPECT_EQ(waiter->resumed, resumedBefore);
    EXPECT_EQ(waiter->destroyed, 1);
}

std::string hidingName(const ::testing::TestParamInfo<HidingStopsRoutines::ParamType>& info) {
    static const char* kinds[] = {"Timed", "NextFrame", "Condition", "Forever"};
    static const char* hidden[] = {"HidingTheOwner", "HidingItsParent", "HidingItsGrandparent"};
    return std::string(kinds[static_cast<int>(std::get<0>(info.param))]) +
           hidden[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Routines, HidingStopsRoutines,
                         ::testing::Combine(::testing::Values(WaitKind::Timed, WaitKind::NextFrame, WaitKind::Condition,
                                                              WaitKind::Forever),
                                            ::testing::Values(Hidden::Owner, Hidden::Parent, Hidden::Grandparent)),
                         hidingName);

TEST(Routines, startingOneOnAnInactiveObjectDoesNothing) {
    // The object is made inactive once by itself and once through its parent; startRoutine must
    // refuse in both cases.
    for (const char* hide : {"Hall/Garry", "Hall"}) {
        SCOPED_TRACE(hide);
        Harness h;
        Timer* timer = nullptr;
        h.engine.addScene("Night", [&](SceneObject& root, Engine&) {
            timer = &root.addChild("Hall").addChild("Garry").addScript<Timer>();
        });
        ASSERT_TRUE(h.driver.start("Night"));
        h.driver.find(hide)->hide();

        // Calling waitsInTurn only creates the routine. Its first step is left to startRoutine,
        // which is why `firstSteps` can remain 0.
        timer->startRoutine(timer->waitsInTurn("garry", {0.1}));
        EXPECT_EQ(timer->firstSteps, 0);
        EXPECT_EQ(h.engine.scheduler().count(), 0u);

        // The refused routine is dropped and not kept for later, so showing the object does not
        // start it.
        h.driver.find(hide)->show();
        h.driver.advance(1.0);
        EXPECT_EQ(timer->firstSteps, 0);
        EXPECT_TRUE(timer->wakes.empty());
    }
}

}  // namespace
}  // namespace qm::test
