// The runner's command line, parsed without playing anything: its defaults, the stored
// values in their types and order, actions merged with the script, players, networks and
// the balance report's options.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Options.h"

namespace qm::sim {
namespace {

// Command lines go through parseOptions as lists of words, and the Options it fills are compared
// field by field. No returned value means the line was accepted, hence the ASSERT_FALSE that
// guards each test before it reads a field. Each test parses into an Options of its own, so a
// value it does not set shows the default.
std::optional<std::string> parse(std::vector<std::string_view> args, Options& out) { return parseOptions(args, out); }

TEST(RunnerOptions, defaultsAreSeedOneSixtyFramesEasyEnglishAndFourHundredSeconds) {
    Options o;
    ASSERT_FALSE(parse({"--scene", "Night1"}, o));
    EXPECT_EQ(o.scene, "Night1");
    EXPECT_EQ(o.seed, 1u);
    EXPECT_DOUBLE_EQ(o.dt, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(o.until, 400);
    EXPECT_EQ(o.difficulty, DifficultyLevel::Easy);
    EXPECT_EQ(o.deviceLanguage, SystemLanguage::English);
    EXPECT_EQ(o.policy, "idle");
    EXPECT_EQ(o.ads, AdsMode::Load);
    EXPECT_FALSE(o.balance);
    EXPECT_FALSE(o.storePath);
    EXPECT_TRUE(o.settings.empty());
    EXPECT_TRUE(o.actions.empty());
}

TEST(RunnerOptions, storedValuesKeepTheirTypeAndOrder) {
    Options o;
    ASSERT_FALSE(parse({"--scene", "Night1", "--set-int", "A=-3", "--set-float", "B=nan", "--set-text", "C=x=y",
                        "--set-float", "D=-inf", "--set-text", "E="},
                       o));
    ASSERT_EQ(o.settings.size(), 5u);
    EXPECT_EQ(o.settings[0].key, "A");
    // std::get throws when the variant holds another type, so the type is checked along with the
    // value.
    EXPECT_EQ(std::get<std::int32_t>(o.settings[0].value), -3);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(std::get<float>(o.settings[1].value)));
    EXPECT_EQ(o.settings[2].key, "C");  // split at the first '='
    EXPECT_EQ(std::get<std::string>(o.settings[2].value), "x=y");
    EXPECT_EQ(std::get<float>(o.settings[3].value), -INFINITY);
    // Nothing after the '=' stores an empty text; it is not an error.
    EXPECT_EQ(std::get<std::string>(o.settings[4].value), "");
}

TEST(RunnerOptions, doActionsMergeWithTheScriptByTime) {
    Options o;
    ASSERT_FALSE(parse({"--scene", "Night1", "--do", "9 snapshot", "--do", "2 tap monitor", "--difficulty", "hard",
                        "--device-language", "ChineseTraditional", "--seed", "18446744073709551615"},
                       o));
    ASSERT_EQ(o.actions.size(), 2u);
    // The action for 2 s comes first although it was given after the one for 9 s, and its text no
    // longer carries the time.
    EXPECT_EQ(o.actions.action(0).text, "tap monitor");
    EXPECT_EQ(o.difficulty, DifficultyLevel::Hard);
    EXPECT_EQ(o.deviceLanguage, SystemLanguage::ChineseTraditional);
    // 2^64 - 1, the largest 64-bit seed, would be lost by parsing through a signed or floating
    // type.
    EXPECT_EQ(o.seed, 18446744073709551615u);
}

TEST(RunnerOptions, policyAndNetworksAreTaken) {
    Options o;
    ASSERT_FALSE(parse({"--scene", "Night1", "--policy", "guard", "--ads", "fail"}, o));
    EXPECT_EQ(o.policy, "guard");
    EXPECT_EQ(o.ads, AdsMode::Fail);
}

TEST(RunnerOptions, aBalanceReportTakesItsRunsJobsAndAPlayer) {
    Options o;
    ASSERT_FALSE(parse({"--balance", "--scene", "Night3", "--difficulty", "hard", "--policy", "guard", "--runs", "200",
                        "--jobs", "8", "--set-int", "BertHere=0"},
                       o));
    EXPECT_TRUE(o.balance);
    EXPECT_EQ(o.runs, 200);
    EXPECT_EQ(o.jobs, 8);
    EXPECT_EQ(o.difficulty, DifficultyLevel::Hard);
    EXPECT_EQ(o.policy, "guard");
    // A balance report replaces the usual 400 seconds with its own night length.
    EXPECT_DOUBLE_EQ(o.until, kBalanceNightSeconds);
    EXPECT_EQ(o.settings.size(), 1u);
}

}  // namespace
}  // namespace qm::sim
