// The automatic player in the built program: a guard night replays byte for byte, the
// player's taps are in the trace before what they cause, `policy` changes the player in
// the middle of a night, and a player cannot reach a game without focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimProcess.h"
#include "TraceReader.h"

namespace qm::test {
namespace {

ParsedTrace play(const std::vector<std::string>& args) {
    const SimResult r = runSim(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return ParsedTrace::of(r.out);
}

std::vector<double> playerTimes(const ParsedTrace& trace) {
    std::vector<double> times;
    for (const Json* line : trace.ofKind("player")) times.push_back((*line)["t"].number);
    return times;
}

std::vector<std::string> guardNight(const std::string& seed) {
    return {"--scene", "Night4", "--seed", seed, "--difficulty", "normal", "--policy", "guard", "--until", "380"};
}

TEST(RunnerPlayer, aGuardNightReplaysByteForByte) {
    const SimResult first = runSim(guardNight("5"));
    const SimResult second = runSim(guardNight("5"));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    const ParsedTrace trace = ParsedTrace::of(first.out);
    // The night was played to its end by the guard, which tapped all along.
    EXPECT_TRUE(trace.end()["isGameOver"].boolean);
    EXPECT_GT(trace.ofKind("player").size(), 100u);
    EXPECT_NE(first.out, runSim(guardNight("6")).out);
}

struct FirstTap {
    const char* path;  // the guard's first tap of this path in night 1
    double t;
    const char* kind;  // the line right after it, which the tap caused
    const char* what;  // its "clip" or "name"
};

class RunnerPlayerTap : public ::testing::TestWithParam<FirstTap> {};

TEST_P(RunnerPlayerTap, comesBeforeWhatItCauses) {
    const FirstTap& c = GetParam();
    const ParsedTrace trace = play({"--scene", "Night1", "--policy", "guard", "--until", "1"});
    std::size_t i = 0;
    while (i < trace.lines.size() &&
           !(trace.lines[i]["kind"].str() == "player" && trace.lines[i]["tap"].str() == c.path)) {
        ++i;
    }
    ASSERT_LT(i + 1, trace.lines.size()) << c.path;
    const Json& tap = trace.lines[i];
    EXPECT_DOUBLE_EQ(tap["t"].number, c.t);
    EXPECT_EQ(tap["policy"].str(), "guard");
    EXPECT_EQ(tap["hit"].str(), c.path);
    const Json& caused = trace.lines[i + 1];
    ASSERT_EQ(caused["kind"].str(), c.kind);
    EXPECT_EQ(caused[std::string(c.kind) == "sound" ? "clip" : "name"].str(), c.what);
}

INSTANTIATE_TEST_SUITE_P(Taps, RunnerPlayerTap,
                         ::testing::Values(FirstTap{"HUD/ChargeButton", 0, "event", "Charge Energy"},
                                           // The first look, at the left doorway: the lights hum.
                                           FirstTap{"Office/doorButtons/LeftLightButton", 0.5, "sound",
                                                    "audio/office/electricity"}));

TEST(RunnerPlayer, idleNeverTaps) {
    EXPECT_TRUE(play({"--scene", "Night2", "--until", "120"}).ofKind("player").empty());
}

TEST(RunnerPlayer, policyChangesThePlayerFromItsFrameOn) {
    const ParsedTrace trace =
        play({"--scene", "Night1", "--until", "40", "--do", "10 policy guard", "--do", "30 policy idle"});
    const std::vector<double> times = playerTimes(trace);
    ASSERT_FALSE(times.empty());
    EXPECT_GE(times.front(), 10);
    EXPECT_LT(times.back(), 30);
}

TEST(RunnerPlayer, withoutFocusThePlayerCannotReachTheGame) {
    const ParsedTrace trace =
        play({"--scene", "Night1", "--policy", "guard", "--until", "30", "--do", "5 focus off", "--do", "15 focus on"});
    bool before = false, after = false;
    for (double t : playerTimes(trace)) {
        EXPECT_FALSE(t > 5 && t < 15) << t;
        before = before || t < 5;
        after = after || t >= 15;
    }
    EXPECT_TRUE(before);
    EXPECT_TRUE(after);
}

}  // namespace
}  // namespace qm::test
