// The endless night as a player sees it: a clock that runs past six, the birds speeding
// up with the time survived, and one end screen with the final time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>

#include "ModeFixture.h"
#include "enemies/EndlessNight.h"
#include "menus/EndlessGameController.h"
#include "settings/SettingsKeys.h"

namespace qm::testing {
namespace {

// Plays endless nights on a simulated driver and checks the clock, the single ending, sharing and
// how the birds' waits change with the time survived. startEndless() begins a night and sets
// `endless`, the controller that both the tests and the night read the time from. Tests can
// therefore jump ahead by writing its hour and min after the start. Where only the clock or the
// end screen matters the birds are sent away and an attack is started by hand; the others let the
// birds walk and time them over many seeds.
class EndlessTest : public ModeTest {
protected:
    EndlessNight& startEndless(std::uint64_t seed = 1, DifficultyLevel difficulty = DifficultyLevel::Normal) {
        EndlessNight& night = startMode<EndlessNight>("EndlessNight", seed, difficulty);
        // Looked up again at each start, so `endless` belongs to the night just begun and not to
        // an earlier one.
        endless = script<EndlessGameController>("GameController");
        EXPECT_NE(endless, nullptr);
        // The night must share this controller, or setting the clock through `endless` would leave
        // the birds' waits unchanged.
        EXPECT_EQ(night.endlessGameController, endless);
        return night;
    }
    // The office alone: the birds are gone, so the clock can run as long as a test needs.
    void sendTheBirdsAway() { driver->find("Night")->hide(); }
    // The running clock ends in " AM"; the time on the end screen doesn't.
    std::string clock() const { return gc->TextTime->text; }
    std::string finalTime() const { return endless->FinalTimeText->text; }

    // Null until startEndless() has run, so finalTime() can't be called before it.
    EndlessGameController* endless = nullptr;
};

class EndlessClock : public EndlessTest, public ::testing::WithParamInterface<DifficultyLevel> {};

TEST_P(EndlessClock, theClockGainsAMinuteASecondAndRunsPastSixWithoutAWin) {
    startEndless(1, GetParam());
    sendTheBirdsAway();
    // The first minute is counted at second 0, so the clock shows the whole seconds passed plus
    // one: 358.9 s gives 359 minutes, or 05:59, and 500 s gives 501 minutes, or 08:21.
    driver->runUntil(358.9);
    EXPECT_EQ(clock(), "05:59 AM");
    driver->runUntil(359.0);
    EXPECT_EQ(clock(), "06:00 AM");
    driver->runUntil(360.0);
    EXPECT_EQ(clock(), "06:01 AM");
    driver->runUntil(500);
    EXPECT_EQ(clock(), "08:21 AM");
    EXPECT_FALSE(shown("VictoryScreen"));
    EXPECT_FALSE(gc->isGameOver);
    EXPECT_EQ(eventCount("Night Complete"), 0);
    EXPECT_EQ(eventCount("Night End"), 0);
    // Running past six isn't a completed night, so no progress is stored while the player
    // survives.
    EXPECT_FALSE(store.hasKey(keys::kMaxCompletedLevel));
}

INSTANTIATE_TEST_SUITE_P(Difficulties, EndlessClock,
                         ::testing::Values(DifficultyLevel::Easy, DifficultyLevel::Normal, DifficultyLevel::Hard));

TEST_F(EndlessTest, theHourTakesAsManyDigitsAsItNeeds) {
    struct Case {
        int hour, min;
        const char* next;
        int minutes;
    };
    // Two digits are the least the hour takes, not the most. The last column is hour * 60 + min
    // after the tick: 99:59 becomes 100:00, which is 6000.
    const Case cases[] = {{0, 9, "00:10 AM", 10}, {9, 59, "10:00 AM", 600}, {99, 59, "100:00 AM", 6000}};
    startEndless();
    sendTheBirdsAway();
    for (const Case& c : cases) {
        driver->advance(0.5);  // between two ticks
        endless->hour = c.hour;
        endless->min = c.min;
        // One second brings exactly one tick, which carries the minutes into the hour and redraws
        // the text.
        driver->advance(1.0);
        EXPECT_EQ(clock(), c.next);
        EXPECT_EQ(endless->getTime(), c.minutes);
    }
}

// --- The end ---------------------------------------------------------------------------

struct EndCase {
    std::optional<int> storedBefore;
    std::optional<float> energy;  // left as the night drained it when not given
    // The energy over ten, rounded to a whole number with halves going to the even one: 96.6 gives
    // 10, 45 gives 4 and 55 gives 6.
    int reportedEnergy;
};

std::ostream& operator<<(std::ostream& os, const EndCase& c) {
    return os << "stored before " << (c.storedBefore ? std::to_string(*c.storedBefore) : "nothing");
}

class EndlessEnd : public EndlessTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndlessEnd, anAttackAtOneSevenShowsTheTimeReportsItAndStoresEight) {
    const EndCase c = GetParam();
    if (c.storedBefore) store.setInt(keys::kMaxCompletedLevel, *c.storedBefore);
    startEndless();
    sendTheBirdsAway();
    // 66 whole seconds plus the minute counted at the start make 67 minutes, or 01:07.
    driver->runUntil(66.5);
    ASSERT_EQ(clock(), "01:07 AM");
    EXPECT_EQ(endless->getTime(), 67);
    // Set right before the attack, so that the drain can't move 45 or 55 off the exact half.
    if (c.energy) gc->energy = *c.energy;

    // The routine runs up to its first wait at once, so the bird is visible without a frame in
    // between.
    gc->startRoutine(gc->Attack("Bert"));
    EXPECT_TRUE(shown("enemies/Bert"));
    // The end screen is due two seconds after the attack; the looks at 1.9 and 2.0 s pin it, and
    // show that the event goes out with the screen and not with the attack.
    driver->advance(1.9);
    EXPECT_FALSE(shown("endScreen"));
    EXPECT_EQ(eventCount("Endless Night End"), 0);
    driver->advance(0.1);
    EXPECT_TRUE(shown("endScreen"));
    EXPECT_TRUE(shown("endScreen/ShareButton"));
    EXPECT_EQ(finalTime(), "01:07");
    EXPECT_EQ(clock(), "01:07 AM");  // the clock stopped with the attack

    ASSERT_EQ(eventCount("Endless Night End"), 1);
    const AnalyticsEvent& end = *lastEvent("Endless Night End");
    // Time is reported in whole hours, so 1:07 gives 1, not 67.
    EXPECT_EQ(*valueOf(end, "Time"), EventValue(std::int32_t{1}));
    EXPECT_EQ(*valueOf(end, "Energy"), EventValue(std::int32_t{c.reportedEnergy}));
    // The ending writes 8 over whatever was there: nothing, 7 or 9.
    EXPECT_EQ(store.getInt(keys::kMaxCompletedLevel, -1), 8);
    EXPECT_EQ(eventCount("Night Lose"), 0);
    EXPECT_FALSE(shown("VictoryScreen"));
}

INSTANTIATE_TEST_SUITE_P(Progress, EndlessEnd,
                         ::testing::Values(EndCase{std::nullopt, std::nullopt, 10},  // about 96.6 left
                                           EndCase{7, 45.0f, 4}, EndCase{9, 55.0f, 6}));

TEST_F(EndlessTest, anAttackWithTheMonitorOpenClosesItFirst) {
    startEndless();
    sendTheBirdsAway();
    gc->OpenCamMenu();
    ASSERT_TRUE(shown("camMenu"));
    gc->startRoutine(gc->Attack("Garry"));
    // No frame has passed since the attack began, so the monitor must close in the part of the
    // routine that runs before its first wait.
    EXPECT_FALSE(shown("camMenu"));
    EXPECT_TRUE(shown("enemies/Garry"));
}

struct SecondAttackCase {
    // The first attack ends after two seconds, so 1.0 falls before its ending and 3.0 after it.
    double after;        // seconds after the first attack
    int storedAtTheEnd;  // the test stores 3 just before the second attack
};

std::ostream& operator<<(std::ostream& os, const SecondAttackCase& c) {
    return os << "second attack " << c.after << " s later";
}

class EndlessSecondAttack : public EndlessTest, public ::testing::WithParamInterface<SecondAttackCase> {};

// Mended: a second attack (Polly at an open right door, or any other starter) neither
// shows another bird nor sends the end or stores the progress again.
TEST_P(EndlessSecondAttack, aSecondAttackChangesNothing) {
    const SecondAttackCase c = GetParam();
    startEndless();
    sendTheBirdsAway();
    driver->runUntil(30.5);
    gc->startRoutine(gc->Attack("Bert"));
    driver->advance(c.after);
    // The 3 is a marker. One second in, the first attack's ending is still to come and replaces it
    // with 8; three seconds in, that has already happened, so a 3 left standing proves nothing was
    // written again.
    store.setInt(keys::kMaxCompletedLevel, 3);
    gc->startRoutine(gc->Attack("Polly"));
    EXPECT_FALSE(shown("enemies/Polly"));
    // Longer than the two seconds an attack takes to end, so a second ending would have shown
    // itself by now.
    driver->advance(5);
    EXPECT_EQ(eventCount("Endless Night End"), 1);
    // The attack came at 30.5 s, when the clock stood at 31 minutes.
    EXPECT_EQ(finalTime(), "00:31");
    EXPECT_EQ(store.getInt(keys::kMaxCompletedLevel, -1), c.storedAtTheEnd);
    EXPECT_FALSE(shown("enemies/Polly"));
}

INSTANTIATE_TEST_SUITE_P(Timing, EndlessSecondAttack,
                         ::testing::Values(SecondAttackCase{1.0, 8},    // under the first bird's picture
                                           SecondAttackCase{3.0, 3}));  // under the end screen

TEST_F(EndlessTest, theBirdsWalkOnUnderTheEndScreenAndGetInNoMore) {
    frameDt = 1.0 / 30;
    // Here the birds stay, since one of them has to get in by itself within 900 s.
    EndlessNight& night = startEndless(3);
    while (driver->nextFrameTime() <= 900 && !gc->isGameOver) driver->step();
    ASSERT_TRUE(gc->isGameOver) << "nobody got in";
    driver->advance(2.0);
    ASSERT_TRUE(shown("endScreen"));
    // These values are taken once the end screen is up; the checks below measure against them.
    const std::string stopped = clock();
    const int noisesAtTheEnd = moveNoises();
    const std::size_t runsAtTheEnd = driver->playsOf("audio/enemy voice/polly run").size();

    std::set<std::string> bertRooms;
    for (double t = 0; t < 300; t += 1.0) {
        driver->advance(1.0);
        // The set keeps different rooms only, so three entries mean that Bert really walks on.
        bertRooms.insert(night.bertPosition);
    }
    EXPECT_GT(moveNoises(), noisesAtTheEnd + 10);
    EXPECT_GE(bertRooms.size(), 3u);
    EXPECT_GT(driver->playsOf("audio/enemy voice/polly run").size(),
              runsAtTheEnd);  // to an open door
    EXPECT_EQ(clock(), stopped);
    // Birds still reach open doors after the end, yet that must not send the event again.
    EXPECT_EQ(eventCount("Endless Night End"), 1);
    EXPECT_TRUE(shown("endScreen"));
}

// --- Sharing the result --------------------------------------------------------------

TEST_F(EndlessTest, theEndScreenSharesTheTimeSurvivedOnceATap) {
    struct Case {
        int hour, min;
        const char* shown;   // on the end screen
        const char* shared;  // in the message
    };
    // The end screen pads hours and minutes to two digits while the message takes the bare
    // numbers, so 2 h 5 min is "02:05" on one and "2:5" in the other.
    const Case cases[] = {{10, 0, "10:00", "10:0"}, {2, 5, "02:05", "2:5"}, {123, 45, "123:45", "123:45"}};
    for (const Case& c : cases) {
        // The message and event counts below begin from none in each case, so a new night has to
        // start with both empty.
        startEndless();
        sendTheBirdsAway();
        driver->runUntil(0.5);
        endless->hour = c.hour;
        endless->min = c.min;
        // Started in the same frame in which the clock was set, so no tick can change the time
        // first.
        gc->startRoutine(gc->Attack("Ronald"));
        driver->advance(2.0);
        ASSERT_EQ(finalTime(), c.shown);

        ASSERT_NE(driver->tap("endScreen/ShareButton"), nullptr);
        driver->tap("endScreen/ShareButton");  // a second tap while the sheet is up
        ASSERT_EQ(shareBridge.messages.size(), 1u);
        // rfind() with position 0 looks at the start of the text alone, so this tests a prefix and
        // leaves open what follows it.
        EXPECT_EQ(shareBridge.messages[0].text.rfind(
                      std::string("My result in Endless Nightmare is ") + c.shared + "\nCan you beat it?\n", 0),
                  0u)
            << shareBridge.messages[0].text;
        // The event waits for the game to get the focus back; while the sheet is up it must not be
        // counted.
        driver->setFocus(false);  // the sheet covers the game
        driver->step();
        EXPECT_EQ(eventCount("Share Endless Nightmare"), 0);
        driver->setFocus(true);
        driver->step(2);
        EXPECT_EQ(eventCount("Share Endless Nightmare"), 1);

        driver->tap("endScreen/ShareButton");  // once back, the player may share again
        EXPECT_EQ(shareBridge.messages.size(), 2u);
    }
}

// --- When the birds move ---------------------------------------------------------------

TEST_F(EndlessTest, theFirstMovesComeInTheirOwnWindowsAndNoneInTheFirstFifteenSeconds) {
    struct Window {
        double low, high;
    };
    const std::map<std::string, Window> windows = {
        {"Ronald", {15, 20}}, {"Bert", {18, 25}}, {"Polly", {28, 31}}, {"Garry", {30, 35}}};
    frameDt = 1.0 / 30;
    // Enough nights that each window is seen near both of its ends.
    constexpr std::uint64_t kSeeds = 48;
    std::map<std::string, double> earliest, latest;
    for (std::uint64_t seed = 1; seed <= kSeeds; ++seed) {
        EndlessNight& night = startEndless(seed);
        // Captures this seed's night, so it is made anew for each one. Polly is judged by her pose
        // alone.
        auto state = [&night](const std::string& bird) {
            if (bird == "Bert") return night.bertPosition;
            if (bird == "Ronald") return night.ronaldPosition;
            if (bird == "Garry") return night.garryPosition;
            return std::to_string(night.pollyPose);
        };
        std::map<std::string, std::string> start;
        for (const auto& [bird, w] : windows) start[bird] = state(bird);
        std::map<std::string, double> when;
        // One second past 35, the end of the latest window.
        while (driver->nextFrameTime() <= 36) {
            driver->step();
            if (driver->time() < 15) {
                ASSERT_EQ(moveNoises(), 0) << "seed " << seed;
            }
            for (const auto& [bird, w] : windows) {
                if (!when.count(bird) && state(bird) != start[bird]) when[bird] = driver->time();
            }
        }
        for (const auto& [bird, w] : windows) {
            ASSERT_TRUE(when.count(bird)) << bird << " seed " << seed;
            // No allowance below, because a move can't show before its wait is over; above, it may
            // show one frame late.
            EXPECT_GE(when[bird], w.low) << bird << " seed " << seed;
            EXPECT_LE(when[bird], w.high + driver->dt()) << bird << " seed " << seed;
            // The count() check is needed because a missing entry reads as 0, which would win
            // every min(). The right side is evaluated before earliest[bird] creates the entry.
            // `latest` can do without it, as the times are above 0.
            earliest[bird] = earliest.count(bird) ? std::min(earliest[bird], when[bird]) : when[bird];
            latest[bird] = std::max(latest[bird], when[bird]);
        }
    }
    // A window drawn narrower than it should be shows here.
    for (const auto& [bird, w] : windows) {
        // A tenth of the window: for Ronald, 15 to 20, some first move must come before 15.5 s and
        // another after 19.5 s.
        const double edge = 0.1 * (w.high - w.low);
        EXPECT_LT(earliest[bird], w.low + edge) << bird;
        EXPECT_GT(latest[bird], w.high - edge) << bird;
    }
}

struct DoorWaitCase {
    // Also used as the suffix of the test's name, so it must be made of letters, digits and
    // underscores.
    const char* phase;
    int hour;  // where the clock is set once the night has started
    double seconds;
};

std::ostream& operator<<(std::ostream& os, const DoorWaitCase& c) { return os << c.phase; }

class EndlessDoorWait : public EndlessTest, public ::testing::WithParamInterface<DoorWaitCase> {};

// Only the waits inside the building shrink: a bird at a door stays there for its own
// draw, the same early in the night and after an hour of it.
TEST_P(EndlessDoorWait, isTheBirdsOwnWhateverTheTimeSurvived) {
    struct Bird {
        std::string name;
        std::set<std::string> doors;  // its door-like rooms
        double low, high;
    };
    const Bird birds[] = {{"Bert", {"Left Door", "Right Door"}, 5, 7},
                          {"Ronald", {"Left Door", "Right Door"}, 6, 8},
                          {"Garry", {"3-A", "Right Door"}, 5, 7}};
    frameDt = 1.0 / 30;
    std::map<std::string, std::vector<double>> stays;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        EndlessNight& night = startEndless(seed);
        // Set right after the start, so almost the whole run is played at this time survived.
        endless->hour = GetParam().hour;
        // Returns a reference into the night, so what it names changes as the bird moves; `last`
        // below keeps copies to compare with.
        auto position = [&night](const std::string& bird) -> const std::string& {
            if (bird == "Bert") return night.bertPosition;
            if (bird == "Ronald") return night.ronaldPosition;
            return night.garryPosition;
        };
        std::map<std::string, std::string> last;
        std::map<std::string, double> arrived;
        for (const Bird& b : birds) last[b.name] = position(b.name);
        // Doesn't stop when a bird gets in: the birds walk on under the end screen, and their
        // stays still count.
        while (driver->nextFrameTime() <= GetParam().seconds) {
            driver->step();
            for (const Bird& b : birds) {
                const std::string& now = position(b.name);
                if (now == last[b.name]) continue;
                // Leaving is handled before arriving, so going straight from one door to the other
                // closes the first stay before `arrived` is overwritten.
                if (b.doors.count(last[b.name])) stays[b.name].push_back(driver->time() - arrived[b.name]);
                if (b.doors.count(now)) arrived[b.name] = driver->time();
                last[b.name] = now;
            }
        }
    }
    for (const Bird& b : birds) {
        SCOPED_TRACE(b.name);
        const std::vector<double>& s = stays[b.name];
        // Enough stays for the extremes to mean something; it also keeps min_element() and
        // max_element() below from being dereferenced on an empty list.
        ASSERT_GE(s.size(), 40u);
        // A stay is the wait to within a frame either way.
        EXPECT_GE(*std::min_element(s.begin(), s.end()), b.low - frameDt);
        EXPECT_LE(*std::max_element(s.begin(), s.end()), b.high + frameDt);
        // The shortest and longest stays must come within 0.3 s of the ends, which shows that the
        // whole range is drawn from.
        EXPECT_LT(*std::min_element(s.begin(), s.end()), b.low + 0.3);
        EXPECT_GT(*std::max_element(s.begin(), s.end()), b.high - 0.3);
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, EndlessDoorWait,
                         ::testing::Values(DoorWaitCase{"inTheFirstTenMinutes", 0, 600},
                                           DoorWaitCase{"afterAnHour", 60, 300}),
                         [](const auto& info) { return std::string(info.param.phase); });

struct ActionCase {
    int hour, min;
    // 25 and 40 divided by the eighth root of the minutes survived: 256 minutes give a root of 2,
    // so 12.5 and 20, and 6561 give 3, so 8.3 and 13.3.
    float low, high;
};

std::ostream& operator<<(std::ostream& os, const ActionCase& c) {
    return os << "at " << c.hour << " h " << c.min << " min";
}

class EndlessAction : public EndlessTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(EndlessAction, theWaitInsideTheBuildingShrinksWithTheTimeSurvived) {
    const ActionCase c = GetParam();
    EndlessNight& night = startEndless();
    endless->hour = c.hour;
    endless->min = c.min;
    // Starting values beyond what a draw can give, so the first draw replaces both.
    float lowest = 1e9f, highest = 0;
    for (int i = 0; i < 2000; ++i) {
        const float wait = night.getNextAction(25, 40);
        lowest = std::min(lowest, wait);
        highest = std::max(highest, wait);
    }
    // The 0.05 covers the rounding of the bounds in the table: at 3600 minutes the exact low is
    // about 8.98, written as 9.0.
    EXPECT_GE(lowest, c.low - 0.05f);
    EXPECT_LE(highest, c.high + 0.05f);
    // The draws cover the range, not a corner of it.
    EXPECT_LT(lowest, c.low + 0.3f);
    EXPECT_GT(highest, c.high - 0.3f);
}

INSTANTIATE_TEST_SUITE_P(Clock, EndlessAction,
                         ::testing::Values(ActionCase{0, 1, 25.0f, 40.0f}, ActionCase{0, 16, 17.7f, 28.3f},
                                           ActionCase{4, 16, 12.5f, 20.0f},     // 256 minutes
                                           ActionCase{60, 0, 9.0f, 14.4f},      // 3600 minutes: an hour of play
                                           ActionCase{109, 21, 8.3f, 13.3f}));  // 6561 minutes

TEST_F(EndlessTest, aWaitAskedBeforeTheFirstTickIsStillFinite) {
    EndlessNight& night = startEndless();
    // Puts the clock at zero minutes by hand, as the first minute is counted right at the start.
    // Dividing by the root of zero would give an infinite wait, and the bird would never move.
    endless->hour = 0;
    endless->min = 0;
    const float wait = night.getNextAction(25, 40);
    EXPECT_TRUE(std::isfinite(wait));
    // With no time survived, the wait must not be longer than the range asked for.
    EXPECT_LE(wait, 40.0f);
}

}  // namespace
}  // namespace qm::testing
