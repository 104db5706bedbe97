// The balance report: its JSON from known outcomes, the built program's report (its
// shape, and that the number of processes changes nothing), each balance night being the
// runner's night with that seed, and the guard's timings as docs/balance.md gives them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Balance.h"
#include "play/GuardPlayer.h"
#include "Options.h"
#include "SimProcess.h"
#include "TraceReader.h"
#include "platform/engine/Resources.h"

namespace qm::sim {
namespace {

using test::Json;
using test::JsonReader;
using test::ParsedTrace;
using test::runSim;
using test::SimResult;

// Tests the balance code at two levels. Made-up NightOutcome values go straight to balanceJson,
// where exact text can be expected, while runs of the built program through runSim are checked for
// shape, for repeatability and against playNight called in this process. The last test starts
// nothing and compares GuardTimings with the text of the docs. The outcomes built here are filled
// by position, so a change in the order of NightOutcome's fields has to be followed in these
// helpers.
NightOutcome won(float energy) { return {true, true, "", 6, energy, 341}; }
NightOutcome lost(const char* enemy, int hour) { return {true, false, enemy, hour, 40, 100}; }

// Nine outcomes make four wins, four losses and one unfinished night, so survived is 4/9: the
// unfinished night counts as a run but not as a loss.
TEST(BalanceReport, sumsTheOutcomesUp) {
    Options options;
    options.scene = "Night4";
    options.difficulty = DifficultyLevel::Hard;
    options.policy = "guard";
    const std::vector<NightOutcome> outcomes = {
        won(40),        lost("Bert", 2), won(10), lost("Garry", 5),
        won(30),        lost("Bert", 2), won(20), lost("Fool", 0),  // an attacker of some other night still counts
        NightOutcome{},                                             // a night that never ended
    };
    // Only won nights enter energyAt6: the lost ones carry 40 each and would lift the mean from 25
    // to 32.5. The quartiles interpolate between the sorted values 10, 20, 30, 40: q1 lies at 0.25
    // * 3 = 0.75, giving 10 + 0.75 * 10 = 17.5, and q3 at 2.25, giving 32.5. The whole text is
    // compared, so key order and number format count too.
    EXPECT_EQ(balanceJson(options, outcomes),
              R"({"scene":"Night4","difficulty":"Hard","policy":"guard","runs":9,"survived":0.4444444444444444,)"
              R"("losses":{"Bert":{"total":2,"byHour":[0,0,2,0,0,0]},"Ronald":{"total":0,"byHour":[0,0,0,0,0,0]},)"
              R"("Polly":{"total":0,"byHour":[0,0,0,0,0,0]},"Garry":{"total":1,"byHour":[0,0,0,0,0,1]},)"
              R"("Fool":{"total":1,"byHour":[1,0,0,0,0,0]}},)"
              R"("energyAt6":{"mean":25,"q1":17.5,"median":25,"q3":32.5},"unfinished":1})");
}

// With no win there is nothing to average, so the field is null and not a zero. The policy is left
// unset here, which also pins "idle" as the default in Options.
TEST(BalanceReport, withNoNightWonHasNoEnergyAt6) {
    Options options;
    options.scene = "Night1";
    const Json report = JsonReader::parse(balanceJson(options, {lost("Ronald", 1)}));
    EXPECT_TRUE(report["energyAt6"].isNull());
    EXPECT_EQ(report["survived"].number, 0);
    EXPECT_EQ(report["policy"].str(), "idle");
}

// Only the number of jobs varies, so two reports can be compared as text.
std::vector<std::string> report(const std::string& jobs) {
    return {"--balance", "--scene", "Night1", "--runs", "6", "--policy", "idle", "--jobs", jobs};
}

TEST(BalanceReport, isOneJsonObjectOfTheNightsPlayed) {
    const SimResult r = runSim(report("1"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_FALSE(r.out.empty());
    // The first newline is also the last character, which rules out both a second line and a
    // missing line end.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one line, no trace
    const Json json = JsonReader::parse(r.out);
    EXPECT_EQ(json.keys(), (std::vector<std::string>{"scene", "difficulty", "policy", "runs", "survived", "losses",
                                                     "energyAt6", "unfinished"}));
    EXPECT_EQ(json["scene"].str(), "Night1");
    EXPECT_EQ(json["difficulty"].str(), "Easy");
    EXPECT_EQ(json["runs"].number, 6);
    EXPECT_EQ(json["unfinished"].number, 0);
    // Every night is a victory or a loss to one enemy at one hour.
    double lostNights = 0;
    for (const auto& [enemy, losses] : json["losses"].members) {
        ASSERT_EQ(losses["byHour"].items.size(), 6u) << enemy;
        double byHour = 0;
        for (const Json& n : losses["byHour"].items) byHour += n.number;
        EXPECT_EQ(byHour, losses["total"].number) << enemy;
        lostNights += byHour;
    }
    // The survived share times six gives back the wins, and with the losses they must make up all
    // six runs. This holds because unfinished was checked to be 0; the comparison allows rounding,
    // since a share such as 1/6 is not exact.
    EXPECT_DOUBLE_EQ(json["survived"].number * 6 + lostNights, 6);
    // The idle policy may win no night at all, and then there are no quartiles to put in order.
    if (!json["energyAt6"].isNull()) {
        const Json& e = json["energyAt6"];
        EXPECT_LE(e["q1"].number, e["median"].number);
        EXPECT_LE(e["median"].number, e["q3"].number);
    }
}

TEST(BalanceReport, isTheSameOnAnyNumberOfProcesses) {
    const SimResult one = runSim(report("1"));
    const SimResult three = runSim(report("3"));
    ASSERT_EQ(three.status, 0) << three.err;
    EXPECT_EQ(one.out, three.out);
}

TEST(BalanceNight, isTheRunnersNightWithThatSeed) {
    // So any night of a report can be looked at in its trace.
    FileResources resources(defaultAssetRoots());
    Options options;
    options.scene = "Night3";
    options.difficulty = DifficultyLevel::Normal;
    options.policy = "guard";
    // The same seed is played twice, here by playNight and then by the runner in its own process,
    // and the two ends are compared.
    for (std::uint64_t seed = 15; seed <= 18; ++seed) {
        const NightOutcome outcome = playNight(options, seed, resources);
        ASSERT_TRUE(outcome.ended);
        const SimResult r = runSim({"--scene", "Night3", "--difficulty", "normal", "--policy", "guard", "--seed",
                                    std::to_string(seed), "--until", "380"});
        ASSERT_EQ(r.status, 0) << r.err;
        const ParsedTrace trace = ParsedTrace::of(r.out);
        // These starting values match no ended night, so a trace without an end event fails the
        // comparison below.
        std::string end;
        double at = -1;
        for (const Json* e : trace.ofKind("event")) {
            const std::string& name = (*e)["name"].str();
            if (name == "Night Complete") {
                end = "won";
                at = (*e)["t"].number;
            } else if (name == "Night Lose") {
                // The hour is taken as the number's text, so a loss reads like "Bert at 2", just
                // as the outcome is spelled below with std::to_string.
                end = (*e)["values"]["Enemy"].str() + " at " + (*e)["values"]["Time"].text;
                at = (*e)["t"].number;
            }
        }
        EXPECT_EQ(outcome.won ? "won" : outcome.enemy + " at " + std::to_string(outcome.hour), end) << seed;
        EXPECT_DOUBLE_EQ(outcome.seconds, at) << seed;
    }
}

TEST(BalanceDocs, giveTheGuardsTimingsAsTheyAre) {
    // The report in docs/balance.md can only be made again with these timings.
    const std::string docs = test::readFile(QM_BALANCE_DOCS);
    const play::GuardTimings t;
    // Each timing is listed by hand, so a field added to GuardTimings is not checked until it gets
    // an entry here.
    const std::pair<const char*, double> timings[] = {
        {"lookEvery", t.lookEvery}, {"lookFor", t.lookFor},       {"recheckAfter", t.recheckAfter},
        {"pollyHold", t.pollyHold}, {"watchEvery", t.watchEvery}, {"watchFor", t.watchFor},
    };
    for (const auto& [name, value] : timings) {
        char row[96];
        // %g drops trailing zeros, so a value of 2.0 would have to stand in the docs as "2 s". The
        // spaces and backquotes of the table row must match as well.
        std::snprintf(row, sizeof row, "| `%s` | %g s |", name, value);
        EXPECT_NE(docs.find(row), std::string::npos) << row;
    }
}

}  // namespace
}  // namespace qm::sim
