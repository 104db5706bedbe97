// Every story night on every difficulty, played by a player who taps every office
// control at random moments, must end in exactly one victory or one attack with the
// office's state sane all along. QM_ENDURANCE_NIGHTS sets how many seeds each case
// plays (default 30); docs/testing.md has the long run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "NightFixture.h"
#include "scenes/OfficeScene.h"

namespace qm::testing {
namespace {

// One parameter of the suite. allCases pairs nights 1 to 7 with the three difficulties, which
// gives 21 cases, and each case plays all its seeds in one test.
struct Case {
    int night;
    DifficultyLevel difficulty;
};

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (int night = 1; night <= 7; ++night) {
        for (auto d : {DifficultyLevel::Easy, DifficultyLevel::Normal, DifficultyLevel::Hard}) {
            cases.push_back({night, d});
        }
    }
    return cases;
}

// atoi gives 0 for text that is not a number, so an unset, unreadable, zero or negative setting
// falls back to 30.
int nightsPerCase() {
    if (const char* env = std::getenv("QM_ENDURANCE_NIGHTS")) {
        const int n = std::atoi(env);
        if (n > 0) return n;
    }
    return 30;
}

std::vector<std::string> controls() {
    std::vector<std::string> paths = {
        "Office/doorButtons/LeftDoorButton",
        "Office/doorButtons/RightDoorButton",
        "Office/doorButtons/LeftLightButton",
        "Office/doorButtons/RightLightButton",
        "computer/MonitorButton",
        "HUD/ChargeButton",
        "HUD/Transcript",
        "Office/GooseMask",
    };
    for (const auto& room : cameraRooms()) paths.push_back("camMenu/Map/" + room);
    return paths;
}

// NightTest already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Endurance : public NightTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Endurance, randomTappingEndsTheNightExactlyOnceWithSaneState) {
    const Case c = GetParam();
    const std::vector<std::string> paths = controls();
    for (int seed = 1; seed <= nightsPerCase(); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The player's own dice, apart from the game's generator.
        Random player(1000 + static_cast<std::uint64_t>(seed));
        // The game takes the plain seed and the player 1000 more, so seed 1 pairs with 1001 and a
        // failing night can be replayed. Frames are twice as long as the fixture's default 1/60 s.
        startNightAt(c.night, static_cast<std::uint64_t>(seed), c.difficulty, 1.0 / 30);
        double nextTap = 0;
        int lastClock = 0;
        bool over = false;
        double endedAt = -1;
        // A night that has not ended by 420 s leaves the loop with over still false and fails the
        // assertion below it.
        while (driver->nextFrameTime() <= 420) {
            // Taps stop with the night: the end screens' buttons leave the scene.
            if (!over && driver->nextFrameTime() >= nextTap) {
                // The bound passed is the list's size, so the index is valid because rangeInt
                // leaves its upper bound out.
                driver->tap(paths[static_cast<std::size_t>(player.rangeInt(0, static_cast<int>(paths.size())))]);
                nextTap = driver->nextFrameTime() + player.rangeFloat(0.05f, 2.5f);
            }
            driver->step();
            ASSERT_GE(gc->energy, 0.0f);
            ASSERT_LE(gc->energy, 100.0f);
            // Minutes since hour 0, so 2:05 gives 125. The check needs an hour that only climbs; a
            // clock going from 12 to 1 would fail it.
            const int clock = gc->hour * 60 + gc->min;
            ASSERT_GE(clock, lastClock);
            lastClock = clock;
            // Tested before the flag is set below, so it applies from the frame after the ending:
            // a finished night must never become unfinished.
            if (over) {
                ASSERT_TRUE(gc->isGameOver);
            }
            if (gc->isGameOver && !over) {
                over = true;
                endedAt = driver->time();
            }
            // Five more seconds are played after the ending, so a second ending or a late event
            // still shows in the counts below.
            if (over && driver->time() > endedAt + 5) break;
        }
        ASSERT_TRUE(over) << "the night neither ended nor was won";
        const bool won = shown("VictoryScreen");
        const bool lost = shown("endScreen");
        EXPECT_NE(won, lost);
        EXPECT_EQ(eventCount("Night End"), 1);
        EXPECT_EQ(eventCount("Night Complete"), won ? 1 : 0);
        EXPECT_EQ(eventCount("Night Lose"), lost ? 1 : 0);
        EXPECT_EQ(eventCount("Night start"), 1);
        // Each picture shown adds one, so a second bird attacking in the same night gives 2 and
        // fails.
        int attackPictures = 0;
        for (const char* enemy : {"Bert", "Ronald", "Polly", "Garry"}) {
            attackPictures += shown(std::string("enemies/") + enemy);
        }
        EXPECT_EQ(attackPictures, lost ? 1 : 0);
        // EXPECT failures do not stop a test, so this ends the case at its first bad seed, which
        // the trace names.
        if (::testing::Test::HasFailure()) return;
    }
}

// gtest needs unique names made of letters, digits and underscores, so the parts are joined
// without spaces or dashes.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return "Night" + std::to_string(info.param.night) + std::string(difficultyName(info.param.difficulty));
}

INSTANTIATE_TEST_SUITE_P(AllNights, Endurance, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
}  // namespace qm::testing
