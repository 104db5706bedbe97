// The scenario runner on a whole quiet night: the custom night with every bird and the
// toys switched off, 359 game seconds (12 AM to the victory at 6 AM on Normal) at 60
// frames a second. In-process as the program plays it, with the trace as the program
// writes it and with a snapshot in every frame, and as the built program itself,
// process start and asset index included.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "play/Json.h"
#include "Options.h"
#include "RunStore.h"
#include "play/Runner.h"
#include "play/Trace.h"
#include "platform/engine/Resources.h"

extern char** environ;

namespace {

constexpr double kNight = 359;  // game seconds from the first minute to 6 AM on Normal

// The same arguments as the program gets in BM_QuietNightProcess.
const std::vector<std::string>& quietNightArgs() {
    static const std::vector<std::string> args = {
        "--scene",   "CustomNightmare", "--difficulty", "normal",       "--until",   "359",
        "--set-int", "BertHere=0",      "--set-int",    "RonaldHere=0", "--set-int", "PollyHere=0",
        "--set-int", "GarryHere=0",     "--set-int",    "ToysHere=0"};
    return args;
}

qm::sim::Options quietNight(bool snapshotEveryFrame) {
    qm::sim::Options options;
    const std::vector<std::string_view> args(quietNightArgs().begin(), quietNightArgs().end());
    if (qm::sim::parseOptions(args, options)) return options;
    if (snapshotEveryFrame) {
        const auto frames = static_cast<long>(kNight / options.dt + 0.5);
        for (long k = 0; k <= frames; ++k) {
            // The shortest text of k * dt reads back as that very time.
            std::string line;
            qm::play::appendShortestDouble(line, static_cast<double>(k) * options.dt);
            if (options.actions.addLine(line + " snapshot")) return options;
        }
    }
    return options;
}

// One whole night as the program plays it: asset index, store, engine, scene, frames,
// trace (counted, then dropped).
void playQuietNight(benchmark::State& state, bool snapshotEveryFrame) {
    const qm::sim::Options options = quietNight(snapshotEveryFrame);
    if (options.scene.empty()) {
        state.SkipWithError("the quiet night's options do not parse");
        return;
    }
    std::size_t bytes = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        qm::FileResources resources(qm::defaultAssetRoots());
        std::string error;
        auto store = qm::sim::openRunStore(options, error);
        qm::play::Trace trace([&bytes](std::string_view text) {
            bytes += text.size();
            return true;
        });
        {
            qm::play::Runner runner(options, resources, *store, trace);
            runner.run();
        }
        lines = trace.lines();
    }
    state.counters["trace_lines"] = static_cast<double>(lines);
    state.counters["trace_bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
    // Game seconds played per second of wall time: the ratio to real time.
    state.counters["x_realtime"] =
        benchmark::Counter(kNight * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_QuietNight(benchmark::State& state) { playQuietNight(state, false); }
void BM_QuietNightSnapshotEveryFrame(benchmark::State& state) { playQuietNight(state, true); }

// The same night as one run of the built program, its trace sent to /dev/null.
void BM_QuietNightProcess(benchmark::State& state) {
    std::vector<std::string> args = {QM_SIM};
    args.insert(args.end(), quietNightArgs().begin(), quietNightArgs().end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned != 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("quillmarsh-sim did not run");
            break;
        }
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kNight * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_QuietNight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuietNightSnapshotEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuietNightProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
