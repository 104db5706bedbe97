// The front end's record of the player's progress as text: what it writes reads back the
// same, a later version's lines are passed over, and anything damaged reads as an empty
// record rather than as a wrong one; the final time is read exactly as the game writes it.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "present/Progress.h"

namespace qm::present {
namespace {

// Checks the progress record as a value and as text, and the clock text its best time comes from.
// This helper builds the expected records through addWin, whose answer it ignores, so a pair out
// of range would be dropped without a word. The tests compare whole records, once after a trip
// through formatProgress and parseProgress and once against text written by hand.
ProgressRecord wins(std::initializer_list<std::pair<int, int>> won, int best = -1) {
    ProgressRecord r;
    for (auto [entry, difficulty] : won) r.addWin(entry, difficulty);
    r.bestMinutes = best;
    return r;
}

TEST(ProgressRecord, readsBackWhatItWrote) {
    const ProgressRecord records[] = {
        {},
        wins({{1, 0}}),
        wins({{1, 0}, {1, 2}, {3, 1}, {9, 0}, {9, 1}, {9, 2}}, 98),
        wins({{0, 0}, {ProgressRecord::kEntries - 1, 2}}, 0),
        wins({}, 6005),
    };
    // The samples take in the edges: an empty record, the first and last entry, and a best time of
    // 0, which must not be lost as if there were none.
    for (const ProgressRecord& r : records) {
        const std::string text = formatProgress(r);
        std::string problem;
        EXPECT_EQ(parseProgress(text, &problem), r) << text;
        EXPECT_EQ(problem, "") << text;
    }
    // Output order does not follow the order of the wins: entries ascend, and difficulties within
    // one go easy (0), normal (1), hard (2).
    EXPECT_EQ(formatProgress(wins({{3, 2}, {3, 0}, {1, 1}}, 98)), "won.1=normal\nwon.3=easy,hard\nbestTime=98\n");
}

TEST(ProgressRecord, passesOverBlankLinesCarriageReturnsAndNamesItDoesNotKnow) {
    std::string problem;
    // The first line holds just a carriage return, and the last has no line break yet still
    // counts.
    EXPECT_EQ(parseProgress("\r\n  won.2 = hard , easy \r\ncolour=teal\n\n# a note\nbestTime=7", &problem),
              wins({{2, 2}, {2, 0}}, 7));
    EXPECT_EQ(problem, "");
}

TEST(ProgressRecord, aDamagedLineMakesTheWholeRecordEmpty) {
    const char* damaged[] = {
        "won.1=sometimes", "won.1=",        "won.1=easy,,hard",     "won.x=easy",  "won.=easy",    "won.-1=easy",
        "won.+1=easy",     "won.32=easy",   "won.1 easy",           "bestTime=-5", "bestTime=1e3", "bestTime=98.5",
        "bestTime=",       "bestTime=0x10", "bestTime=99999999999", "\x01\x02",    "won.1=Easy",
    };
    for (const char* text : damaged) {
        // Two good lines come first, so an empty result shows that they were dropped too, and the
        // damaged line is the third, as the problem text must say.
        const std::string withGood = std::string("won.4=normal\nbestTime=60\n") + text + "\n";
        std::string problem;
        EXPECT_EQ(parseProgress(withGood, &problem), ProgressRecord{}) << text;
        EXPECT_NE(problem.find("line 3"), std::string::npos) << text << ": " << problem;
    }
}

// Both adders return whether the record changed: an equal time is no new best, and a repeated win
// or an entry or difficulty out of range is refused.
TEST(ProgressRecord, keepsTheLongestTimeAndEachWinOnce) {
    ProgressRecord r;
    EXPECT_TRUE(r.addTime(98));
    EXPECT_FALSE(r.addTime(40));
    EXPECT_FALSE(r.addTime(98));
    EXPECT_TRUE(r.addTime(99));
    EXPECT_EQ(r.bestMinutes, 99);
    EXPECT_TRUE(r.addWin(3, 1));
    EXPECT_FALSE(r.addWin(3, 1));
    EXPECT_FALSE(r.addWin(ProgressRecord::kEntries, 0));
    EXPECT_FALSE(r.addWin(3, 3));
    EXPECT_FALSE(r.addWin(-1, 0));
    EXPECT_TRUE(r.wonOn(3, 1));
    EXPECT_FALSE(r.wonOn(3, 0));
}

// Hours need two digits or more, minutes exactly two and below 60. The eight-digit hours are
// refused although their 740740680 minutes would fit a 32-bit int, so a limit other than overflow
// applies.
TEST(FinalTime, isReadExactlyAsTheGameWritesIt) {
    const struct {
        const char* text;
        std::optional<int> minutes;
    } cases[] = {
        {"01:38", 98},
        {"00:00", 0},
        {"06:01", 361},
        {"100:05", 6005},
        {"1:38", std::nullopt},
        {"01:60", std::nullopt},
        {"01:5", std::nullopt},
        {"01:385", std::nullopt},
        {"", std::nullopt},
        {"ab:cd", std::nullopt},
        {"01:38 ", std::nullopt},
        {"-1:38", std::nullopt},
        {"01:38 AM", std::nullopt},
        {"12345678:00", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(minutesOf(c.text), c.minutes) << c.text;
    // The trip back from minutes covers 6005, which is 100 hours and 5 minutes and so needs a
    // third hour digit.
    for (const int minutes : {0, 98, 361, 6005}) EXPECT_EQ(minutesOf(timeText(minutes)), minutes);
    EXPECT_EQ(timeText(98), "01:38");
    EXPECT_EQ(timeText(6005), "100:05");
}

}  // namespace
}  // namespace qm::present
