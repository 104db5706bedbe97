// Whole story nights under the guard player, played as the balance report plays them
// (the runner with its trace dropped): one night 7 at 60 frames per second on each
// difficulty, and balance-report throughput on one core and on all of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Balance.h"
#include "Options.h"
#include "platform/engine/Resources.h"

namespace {

using qm::DifficultyLevel;
using qm::sim::Options;

qm::FileResources& resources() {
    static qm::FileResources files(qm::defaultAssetRoots());
    return files;
}

Options night7(DifficultyLevel difficulty) {
    Options options;
    options.scene = "Night7";
    options.difficulty = difficulty;
    options.policy = "guard";
    options.dt = 1.0 / 60;
    return options;
}

// Arg: 0 Easy (won at 341 s), 1 Normal (359 s), 2 Hard (377 s).
void BM_NightSevenUnderTheGuard(benchmark::State& state) {
    const Options options = night7(static_cast<DifficultyLevel>(state.range(0)));
    std::uint64_t seed = 1;
    double gameSeconds = 0;
    int won = 0;
    for (auto _ : state) {
        const qm::sim::NightOutcome outcome = qm::sim::playNight(options, seed++, resources());
        benchmark::DoNotOptimize(outcome);
        gameSeconds += outcome.seconds;
        won += outcome.won ? 1 : 0;
    }
    const auto nights = static_cast<double>(state.iterations());
    // Game seconds per second of wall time: how many times faster than real time.
    state.counters["xRealTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["gameSecondsPerNight"] = gameSeconds / nights;
    state.counters["won"] = won / nights;
}
BENCHMARK(BM_NightSevenUnderTheGuard)
    ->Arg(static_cast<int>(DifficultyLevel::Easy))
    ->Arg(static_cast<int>(DifficultyLevel::Normal))
    ->Arg(static_cast<int>(DifficultyLevel::Hard))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Arg: 1 one process; 0 one per core.
void BM_BalanceNights(benchmark::State& state) {
    Options options = night7(DifficultyLevel::Normal);
    options.balance = true;
    options.runs = 64;
    options.jobs = state.range(0) == 0 ? static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) : 1;
    std::vector<qm::sim::NightOutcome> outcomes;
    for (auto _ : state) {
        if (auto why = qm::sim::playNights(options, resources(), outcomes)) {
            state.SkipWithError(why->c_str());
            break;
        }
        benchmark::DoNotOptimize(outcomes);
    }
    state.counters["nightsPerSecond"] = benchmark::Counter(
        static_cast<double>(options.runs) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["jobs"] = options.jobs;
}
BENCHMARK(BM_BalanceNights)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
