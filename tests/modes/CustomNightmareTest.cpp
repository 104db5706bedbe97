// The custom night as the player set it on the menu's panel: who comes, how fast, the
// toys, and what a hand-edited store does to it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "ModeFixture.h"
#include "enemies/CustomNightmare.h"
#include "scenes/OfficeScene.h"
#include "settings/SettingsKeys.h"

namespace qm::testing {
namespace {

// Plays whole custom nights on a simulated driver and judges them from outside, by the birds'
// positions, Polly's pose, the sounds and the pictures shown. A test fills the store, starts the
// night through startCustom(), then steps frames and compares what stateOf() reads with what the
// stored settings call for. The order matters, because the settings written are those the new
// night is meant to start with. The table from birds() ties a bird's name to its store keys and
// its first room, so one loop can treat all four alike. Timing tests repeat over several seeds and
// allow for the length of a frame.
struct Bird {
    std::string name;
    std::string hereKey;
    std::string difficultKey;
    std::string firstRoom;
};

// Built on the first call and kept for the whole run, so the loops can hold references into it.
const std::vector<Bird>& birds() {
    static const std::vector<Bird> b = {
        {"Bert", "BertHere", "BertDifficult", "1-A"},
        {"Ronald", "RonaldHere", "RonaldDifficult", "1-A"},
        {"Polly", "PollyHere", "PollyDifficult", "1-B"},
        {"Garry", "GarryHere", "GarryDifficult", "1-A"},
    };
    return b;
}

// NaN fails every ordering comparison, so a range check made of < and > alone would let it
// through.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class CustomNightTest : public ModeTest {
protected:
    // The default seed keeps a night repeatable; tests about random waits pass their own seeds to
    // sample several draws.
    CustomNightmare& startCustom(std::uint64_t seed = 1) { return startMode<CustomNightmare>("CustomNightmare", seed); }

    // Gives all four the same difficulty. A test that wants one bird to differ writes that bird's
    // key after this call, or it would be overwritten.
    void setAll(float difficult) {
        for (const Bird& b : birds()) store.setFloat(b.difficultKey, difficult);
    }
    // Writes 0 for the others instead of leaving their keys out, because a bird with no stored key
    // takes part.
    void onlyHere(const std::string& name) {
        for (const Bird& b : birds()) store.setInt(b.hereKey, b.name == name ? 1 : 0);
    }

    // Where the bird stands; Polly, who never walks, by her pose as well.
    static std::string stateOf(CustomNightmare& night, const std::string& name) {
        // For the three walkers the room is enough. Polly's pose is joined to her room, so at the
        // start she reads "1-B 1", and a change of pose alone counts as a change of state.
        if (name == "Bert") return night.bertPosition;
        if (name == "Ronald") return night.ronaldPosition;
        if (name == "Garry") return night.garryPosition;
        return night.pollyPosition + " " + std::to_string(night.pollyPose);
    }

    // The time of each bird's first move (Polly's first pose change) up to `until`.
    std::map<std::string, double> firstActs(CustomNightmare& night, double until) {
        // The states before the first step are the baseline; a bird's first act is the first frame
        // on which it differs from its own.
        std::map<std::string, std::string> start;
        for (const Bird& b : birds()) start[b.name] = stateOf(night, b.name);
        std::map<std::string, double> when;
        // Looks at the next frame's time before stepping, so no frame past the limit is run. The
        // small margin keeps a frame that falls on the limit from being lost to rounding.
        while (driver->nextFrameTime() <= until + 1e-9) {
            driver->step();
            for (const Bird& b : birds()) {
                // Only the first change is kept. A bird that never acts gets no entry, so callers
                // must check count() before reading a time.
                if (!when.count(b.name) && stateOf(night, b.name) != start[b.name]) when[b.name] = driver->time();
            }
        }
        return when;
    }

    // The birds keep walking but never get in (the clock stops with it).
    void keepTheBirdsOut() { gc->isGameOver = true; }
};

TEST_F(CustomNightTest, emptyStoreBringsAllFourBirdsAndTheToys) {
    CustomNightmare& night = startCustom();
    EXPECT_TRUE(shown("Office/toys"));
    for (const Bird& b : birds()) {
        // The first three characters are the room, which drops the pose from Polly's "1-B 1".
        EXPECT_EQ(stateOf(night, b.name).substr(0, 3), b.firstRoom) << b.name;
    }
    EXPECT_EQ(night.pollyPose, 1);
    // With nothing stored the difficulty is 5, and the latest first act is 25 / sqrt(5), about
    // 11.18 s, so 12 s is enough for all four.
    const auto when = firstActs(night, 12);
    for (const Bird& b : birds()) EXPECT_TRUE(when.count(b.name)) << b.name << " never acted";
}

// --- How fast: the first act and the waits in the building --------------------------

struct FirstActCase {
    std::optional<float> stored;  // nothing stored: the default 5
    // The bounds are 20 and 25 seconds divided by the square root of the difficulty: at 4 that is
    // 20 / 2 = 10 and 25 / 2 = 12.5.
    double low;
    double high;
};

// GoogleTest prints a parameter through this operator, so a failing case names its difficulty
// instead of showing raw bytes.
std::ostream& operator<<(std::ostream& os, const FirstActCase& c) {
    return os << "difficulty " << (c.stored ? std::to_string(*c.stored) : "not stored");
}

class CustomFirstAct : public CustomNightTest, public ::testing::WithParamInterface<FirstActCase> {};

TEST_P(CustomFirstAct, everyBirdFirstActsAfterTwentyToTwentyFiveSecondsOverTheRootOfItsDifficulty) {
    const FirstActCase c = GetParam();
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        // A fresh store for each seed; with no stored value the keys must really be absent for the
        // default to apply.
        store = MemoryStore();
        if (c.stored) setAll(*c.stored);
        CustomNightmare& night = startCustom(seed);
        const auto when = firstActs(night, c.high + 0.5);
        for (const Bird& b : birds()) {
            // Stops the test here if the bird never acted, since at() below would throw on a
            // missing entry.
            ASSERT_TRUE(when.count(b.name)) << b.name << " seed " << seed;
            // The wait runs from the start of the night, so an act can't be seen early. It can be
            // seen up to one frame late, which is why only the upper bound allows for dt.
            EXPECT_GE(when.at(b.name), c.low - 1e-6) << b.name << " seed " << seed;
            EXPECT_LE(when.at(b.name), c.high + driver->dt()) << b.name << " seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, CustomFirstAct,
                         ::testing::Values(FirstActCase{std::nullopt, 8.944, 11.181},  // 5
                                           FirstActCase{1.0f, 20.0, 25.0}, FirstActCase{4.0f, 10.0, 12.5},
                                           FirstActCase{16.0f, 5.0, 6.25},
                                           FirstActCase{50.0f, 4.472, 5.591}));  // read as 20

struct RoomWaitCase {
    float difficult;
    // 30 and 35 seconds over the root of the difficulty: at 16 that is 30 / 4 = 7.5 and 35 / 4 =
    // 8.75.
    double bertLow, bertHigh;    // Bert's second move after his first (2-A leads to no door)
    // 24 and 26 seconds over the same root: at 16, 6 and 6.5.
    double pollyLow, pollyHigh;  // Polly's second pose after her first
};

std::ostream& operator<<(std::ostream& os, const RoomWaitCase& c) { return os << "difficulty " << c.difficult; }

class CustomRoomWait : public CustomNightTest, public ::testing::WithParamInterface<RoomWaitCase> {};

TEST_P(CustomRoomWait, waitsInsideTheBuildingShrinkWithTheRootOfTheDifficulty) {
    const RoomWaitCase c = GetParam();
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        store = MemoryStore();
        setAll(c.difficult);
        for (const char* key : {"RonaldHere", "GarryHere"}) store.setInt(key, 0);
        CustomNightmare& night = startCustom(seed);
        // Comes after the start, because it sets a flag on the running night's controller.
        keepTheBirdsOut();
        const double bert1 = firstChange(
            "1-A", [&] { return night.bertPosition; }, 30);
        ASSERT_GT(bert1, 0);
        // The search ends one second after the longest allowed wait, so a bird that is too slow
        // fails soon.
        const double bert2 = firstChange(
            "2-A", [&] { return night.bertPosition; }, bert1 + c.bertHigh + 1);
        // Both moves are seen on frame boundaries, so the difference can be off by a frame either
        // way and both bounds allow for it.
        EXPECT_GE(bert2 - bert1, c.bertLow - driver->dt()) << "seed " << seed;
        EXPECT_LE(bert2 - bert1, c.bertHigh + driver->dt()) << "seed " << seed;

        // Polly is timed in a night of her own with a new store; from here on only `polly` is
        // read.
        store = MemoryStore();
        setAll(c.difficult);
        onlyHere("Polly");
        CustomNightmare& polly = startCustom(seed);
        keepTheBirdsOut();
        // The pose is turned into text because firstChange() compares strings; she goes from 1 to
        // 2 here and is timed until she leaves 2.
        const double pose2 = firstChange(
            "1", [&] { return std::to_string(polly.pollyPose); }, 30);
        ASSERT_GT(pose2, 0);
        const double pose3 = firstChange(
            "2", [&] { return std::to_string(polly.pollyPose); }, pose2 + c.pollyHigh + 1);
        EXPECT_GE(pose3 - pose2, c.pollyLow - driver->dt()) << "seed " << seed;
        EXPECT_LE(pose3 - pose2, c.pollyHigh + driver->dt()) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, CustomRoomWait,
                         ::testing::Values(RoomWaitCase{1, 30, 35, 24, 26}, RoomWaitCase{4, 15, 17.5, 12, 13},
                                           RoomWaitCase{16, 7.5, 8.75, 6, 6.5}));

struct DoorCase {
    std::string bird;
    float difficult;
    // The same bird has the same bounds at difficulty 1 and 16, unlike the waits in the rooms:
    // Bert 7 to 8 s, Garry 8 to 10 s.
    double low, high;
};

std::ostream& operator<<(std::ostream& os, const DoorCase& c) {
    return os << c.bird << " at difficulty " << c.difficult;
}

class CustomDoorWait : public CustomNightTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(CustomDoorWait, aBirdStandsAtTheDoorForTheSameTimeOnEveryDifficulty) {
    const DoorCase c = GetParam();
    // A coarser frame makes runs of up to 1500 s cheaper. The bounds below use driver->dt(), so
    // the tolerance follows it.
    frameDt = 1.0 / 30;
    int stays = 0;
    // How often a bird comes to a door depends on its draws, so further seeds are tried until
    // three stays have been measured.
    for (std::uint64_t seed = 1; seed <= 6 && stays < 3; ++seed) {
        store = MemoryStore();
        onlyHere(c.bird);
        setAll(c.difficult);
        CustomNightmare& night = startCustom(seed);
        keepTheBirdsOut();
        std::string was = stateOf(night, c.bird);
        // Below zero means the bird isn't at a door, so no stay is being timed.
        double arrived = -1;
        while (driver->nextFrameTime() <= 1500 && stays < 3) {
            driver->step();
            const std::string now = stateOf(night, c.bird);
            if (now == was) continue;
            // The bird has just left a door, and `was` still names it. This comes before the
            // arrival check, so a move straight from one door to another ends one stay and begins
            // the next.
            if (arrived >= 0) {
                const double stay = driver->time() - arrived;
                EXPECT_GE(stay, c.low - driver->dt()) << was << " seed " << seed;
                EXPECT_LE(stay, c.high + driver->dt()) << was << " seed " << seed;
                ++stays;
                arrived = -1;
            }
            // The right door is common to all three walkers; on the left Garry stands in 3-A,
            // where Bert and Ronald stand at "Left Door".
            const bool door = now == "Right Door" || now == (c.bird == "Garry" ? "3-A" : "Left Door");
            if (door) {
                arrived = driver->time();
                EXPECT_TRUE(shown("enemies/" + c.bird + " " + now)) << "not seen from the office at " << now;
            }
            was = now;
        }
    }
    // Without this the test would pass when no stay was measured at all.
    EXPECT_GE(stays, 3) << c.bird << " came to a door too seldom to judge";
}

INSTANTIATE_TEST_SUITE_P(Birds, CustomDoorWait,
                         ::testing::Values(DoorCase{"Bert", 16, 7, 8}, DoorCase{"Ronald", 16, 7, 8},
                                           DoorCase{"Garry", 16, 8, 10}, DoorCase{"Bert", 1, 7, 8},
                                           DoorCase{"Garry", 1, 8, 10}));

// --- Difficulty 0, and what a hand-edited store holds ---------------------------------

TEST_F(CustomNightTest, difficultyZeroKeepsEachBirdInItsFirstRoomWhileTheOthersWalk) {
    frameDt = 1.0 / 30;
    for (const Bird& still : birds()) {
        store = MemoryStore();
        setAll(20);
        // Must follow setAll(), which writes this key too.
        store.setFloat(still.difficultKey, 0);
        CustomNightmare& night = startCustom();
        // Keeps the walkers from ending the night, and stops the clock so that no win cuts the 400
        // s short.
        keepTheBirdsOut();
        const std::string start = stateOf(night, still.name);
        for (double t = 5; t <= 400; t += 5) {
            driver->runUntil(t);
            ASSERT_EQ(stateOf(night, still.name), start) << still.name << " at " << t;
        }
        // Shows that the night is running, so the still bird isn't still merely because nothing
        // moves.
        EXPECT_GT(moveNoises(), 10) << "the other birds should walk";
    }
}

TEST_F(CustomNightTest, allFourAtDifficultyZeroNeverMoveAndTheNightIsWon) {
    setAll(0);
    CustomNightmare& night = startCustom();
    // Two looks a tenth of a second apart pin the win to 359 s. keepTheBirdsOut() isn't used here,
    // as it would stop the clock that has to get there.
    driver->runUntil(358.9);
    EXPECT_FALSE(shown("VictoryScreen"));
    driver->runUntil(359.0);
    EXPECT_TRUE(shown("VictoryScreen"));
    EXPECT_EQ(moveNoises(), 0);
    EXPECT_EQ(night.bertPosition, "1-A");
    EXPECT_EQ(night.pollyPose, 1);
    EXPECT_EQ(eventCount("Night Complete"), 1);
}

struct StoredCase {
    float stored;
    // What the night's own difficulty fields hold once it has started.
    float read;
};

std::ostream& operator<<(std::ostream& os, const StoredCase& c) { return os << "stored " << c.stored; }

class CustomStoredDifficult : public CustomNightTest, public ::testing::WithParamInterface<StoredCase> {};

// Mended: a value outside 0..20 or not a number is brought into the range when read.
TEST_P(CustomStoredDifficult, aStoredDifficultyOutsideTheRangeIsBroughtIntoIt) {
    const StoredCase c = GetParam();
    setAll(c.stored);
    CustomNightmare& night = startCustom();
    for (float read : {night.BertDifficult, night.RonaldDifficult, night.PollyDifficult, night.GarryDifficult}) {
        EXPECT_FLOAT_EQ(read, c.read) << "stored " << c.stored;
    }
    // Holds for NaN, -4, minus infinity and 0 itself. A wait divided by the root of zero has no
    // finite length, so a bird at 0 must stay put.
    if (c.read == 0) {
        // Not one move, where an unmended NaN wait would move the birds every frame.
        driver->runUntil(60);
        EXPECT_EQ(moveNoises(), 0) << "stored " << c.stored;
        EXPECT_EQ(night.garryPosition, "1-A");
        EXPECT_EQ(night.pollyPose, 1);
    }
}

// Infinity goes to the top of the range while NaN goes to 0; 7.5 must come through unrounded, and
// both ends of the range are kept as they are.
INSTANTIATE_TEST_SUITE_P(Stored, CustomStoredDifficult,
                         ::testing::Values(StoredCase{kNaN, 0}, StoredCase{50, 20}, StoredCase{-4, 0},
                                           StoredCase{kInf, 20}, StoredCase{-kInf, 0}, StoredCase{7.5f, 7.5f},
                                           StoredCase{0, 0}, StoredCase{20, 20}));

// --- Who takes part, and the toys -----------------------------------------------------

struct AbsentCase {
    std::string bird;
    int here;  // anything but 1 is off
};

std::ostream& operator<<(std::ostream& os, const AbsentCase& c) { return os << c.bird << "Here " << c.here; }

class CustomAbsentBird : public CustomNightTest, public ::testing::WithParamInterface<AbsentCase> {};

TEST_P(CustomAbsentBird, aBirdSwitchedOffIsNowhereAndNeverShown) {
    const AbsentCase c = GetParam();
    frameDt = 1.0 / 30;
    // The highest difficulty gives the shortest waits, so a bird wrongly present would have many
    // chances to show itself within 300 s.
    setAll(20);
    for (const Bird& b : birds()) {
        // The other birds' keys stay absent, which counts as switched on.
        if (b.name == c.bird) store.setInt(b.hereKey, c.here);
    }
    CustomNightmare& night = startCustom();
    keepTheBirdsOut();
    for (double t = 0; t <= 300; t += 3) {
        driver->runUntil(t);
        // All the cameras are opened at each stop, so a picture would be found whichever room it
        // hung in.
        for (const std::string& room : cameraRooms()) {
            gc->OpenCam(room);
            ASSERT_TRUE(picturesOf(c.bird).empty()) << c.bird << " seen in " << room << " at " << t;
        }
        const std::string state = stateOf(night, c.bird);
        // An absent walker has an empty room. Absent Polly reads " 1": an empty room, the joining
        // space and her starting pose.
        ASSERT_TRUE(state.empty() || state == " 1") << c.bird << " is at " << state;
    }
    EXPECT_GT(moveNoises(), 10) << "the other birds should walk";
}

INSTANTIATE_TEST_SUITE_P(Birds, CustomAbsentBird,
                         ::testing::Values(AbsentCase{"Bert", 0}, AbsentCase{"Ronald", 0}, AbsentCase{"Polly", 0},
                                           AbsentCase{"Garry", 0}, AbsentCase{"Bert", 2}, AbsentCase{"Polly", -1}));

TEST_F(CustomNightTest, withEveryBirdOffTheNightIsWonAtSixWhileGarryStillCries) {
    for (const Bird& b : birds()) store.setInt(b.hereKey, 0);
    startCustom();
    driver->runUntil(358.9);
    EXPECT_FALSE(shown("VictoryScreen"));
    EXPECT_FALSE(gc->isGameOver);
    driver->runUntil(359.0);
    EXPECT_TRUE(shown("VictoryScreen"));
    EXPECT_EQ(eventCount("Night Complete"), 1);
    EXPECT_EQ(moveNoises(), 0);
    // The cry doesn't depend on Garry taking part; it is heard at least twice in a night without
    // him.
    EXPECT_GE(driver->playsOf("audio/scare noise/Garry cry").size(), 2u);
}

TEST_F(CustomNightTest, theToysShowOnlyWhenToysHereIsOne) {
    // Nothing stored counts as on, and 2 is off, so the setting is tested for being exactly 1 and
    // not merely nonzero.
    const std::pair<std::optional<int>, bool> cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}};
    for (const auto& [value, expected] : cases) {
        store = MemoryStore();
        if (value) store.setInt(keys::kToysHere, *value);
        startCustom();
        // -99 stands for "nothing stored" in the message alone.
        EXPECT_EQ(shown("Office/toys"), expected) << "ToysHere " << value.value_or(-99);
    }
}

// --- Garry at the left door -----------------------------------------------------------

TEST_F(CustomNightTest, garryInThreeAGetsInThroughAnOpenLeftDoorOnly) {
    for (const bool leftClosed : {false, true}) {
        bool reached = false;
        // Garry may go elsewhere first, so up to ten seeds are tried for a night in which he is in
        // 3-A within 80 s.
        for (std::uint64_t seed = 1; seed <= 10 && !reached; ++seed) {
            store = MemoryStore();
            onlyHere("Garry");
            store.setFloat(keys::kGarryDifficult, 20);
            CustomNightmare& night = startCustom(seed);
            // Despite their names these calls shut a door: the closed case is made by
            // OpenLeftDoor() below. The right one is shut in both cases, leaving the left door as
            // the only difference.
            gc->OpenRightDoor();
            if (leftClosed) gc->OpenLeftDoor();
            while (driver->nextFrameTime() <= 80 && night.garryPosition != "3-A") driver->step();
            if (night.garryPosition != "3-A") continue;
            reached = true;
            EXPECT_TRUE(shown("enemies/Garry 3-A"));
            EXPECT_FALSE(gc->isGameOver);
            // Garry stays at a door 8 to 10 s, so 10.1 s outlasts the longest stay and his attempt
            // has been decided by then.
            driver->advance(10.1);
            EXPECT_EQ(gc->isGameOver, !leftClosed) << (leftClosed ? "closed" : "open");
            // "enemies/Garry" is the picture of the attack, distinct from "enemies/Garry 3-A",
            // which shows him waiting.
            EXPECT_EQ(shown("enemies/Garry"), !leftClosed);
        }
        // Checked after the seeds run out, so the case can't pass without Garry having stood
        // there.
        EXPECT_TRUE(reached) << "Garry never stood in 3-A";
    }
}

}  // namespace
}  // namespace qm::testing
