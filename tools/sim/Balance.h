// The balance report: many seeded nights of one scene, difficulty and automatic player,
// summed up as the share of nights survived, who ended the others and when, and the
// energy left at 6 AM. Every night is a run of the runner with that seed and no
// script, so any one of them can be replayed with its trace:
//   quillmarsh-sim --scene NIGHT --seed K --difficulty D --policy P
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Options.h"

namespace qm {
class Resources;
}

namespace qm::sim {

struct NightOutcome {
    bool ended = false;  // won or lost within kBalanceNightSeconds
    bool won = false;
    std::string enemy;   // the attacker of a lost night
    int hour = 0;        // the office clock's hour when it ended
    float energy = 0;    // left when it ended
    double seconds = 0;  // game time played until it ended
};

// One night with `seed`: the options' scene, difficulty, policy, frame step, device
// language, networks and stored values (in a fresh store), played until it is won, or
// lost (the "Night Lose" event, two seconds after the attack), or kBalanceNightSeconds.
NightOutcome playNight(const Options& options, std::uint64_t seed, Resources& resources);

// The seeds 1 to options.runs on options.jobs processes (processes, since the game's
// parameters are one per run of the game); the outcomes in seed order. Returns why it
// could not play them all (a process that could not start or did not finish).
std::optional<std::string> playNights(const Options& options, Resources& resources,
                                      std::vector<NightOutcome>& outcomes);

// The report as one JSON object: "scene", "difficulty", "policy", "runs", "survived"
// (0 to 1), "losses" ({"Bert": {"total": n, "byHour": [12 AM … 5 AM]}, …}) and
// "energyAt6" ({"mean", "q1", "median", "q3"} of the nights won, or null).
std::string balanceJson(const Options& options, const std::vector<NightOutcome>& outcomes);

}  // namespace qm::sim
