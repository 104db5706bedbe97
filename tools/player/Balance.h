// The balance report: many seeded nights of one scene, difficulty and automatic player,
// summed up as the share of nights survived, who ended the others and when, and the
// energy left at 6 AM.
#pragma once

#include <string>
#include <vector>

#include "settings/DifficultyLevel.h"

namespace qm::player {

struct NightOutcome {
    bool won = false;
    std::string enemy;  // the attacker of a lost night
    int hour = 0;       // when it ended
    float energy = 0;   // left at the end
};

struct BalanceOptions {
    std::string scene;
    DifficultyLevel difficulty = DifficultyLevel::Easy;
    std::string policy = "guard";
    int runs = 100;
    int jobs = 1;
    double dt = 1.0 / 60;
};

// One night with `seed`, played to its end (or 420 s of game time).
NightOutcome playNight(const std::string& scene, DifficultyLevel difficulty, const std::string& policy,
                       unsigned long long seed, double dt);

// Seeds 1 to runs, on `jobs` processes; the outcomes in seed order.
std::vector<NightOutcome> playNights(const BalanceOptions& options);

// The report as one JSON object.
std::string balanceJson(const BalanceOptions& options, const std::vector<NightOutcome>& outcomes);

}  // namespace qm::player
