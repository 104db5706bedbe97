// Whole story nights under the guard player: one night 7 at 60 frames per second, and
// balance-report throughput on one core and on all of them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "Balance.h"

namespace {

using qm::DifficultyLevel;
using qm::player::BalanceOptions;

void BM_NightSevenUnderTheGuard(benchmark::State& state) {
    unsigned long long seed = 1;
    double gameSeconds = 0;
    for (auto _ : state) {
        const auto outcome = qm::player::playNight("Night7", DifficultyLevel::Normal, "guard", seed++, 1.0 / 60);
        benchmark::DoNotOptimize(outcome);
        gameSeconds += 359;  // a won night lasts 359 s on Normal; a lost one less
    }
    // Game seconds per wall second: how many times faster than real time.
    state.counters["xRealTime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NightSevenUnderTheGuard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BalanceNights(benchmark::State& state) {
    BalanceOptions options;
    options.scene = "Night7";
    options.difficulty = DifficultyLevel::Normal;
    options.runs = 64;
    options.jobs = state.range(0) == 0 ? static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)) : 1;
    for (auto _ : state) benchmark::DoNotOptimize(qm::player::playNights(options));
    state.counters["nightsPerSecond"] =
        benchmark::Counter(static_cast<double>(options.runs) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["jobs"] = options.jobs;
}
// 1: one core; 0: every core.
BENCHMARK(BM_BalanceNights)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
