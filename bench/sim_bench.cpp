// The scenario runner as one process per night, as the headless figures are kept:
// - its start, `quillmarsh-sim --scene Night1 --until 0`, beside a bare `main` built and
//   linked the same way (bench/bare_main.cpp), started in turn in the same run;
// - a quiet story night, `--scene Night1 --until 400` (nobody at the controls), and a
//   guarded one, `--scene Night7 --policy guard --until 400`, as ratios to real time.
// Each process is timed from its spawn to its reaped exit; its CPU time (user and system)
// is the child's own, from wait4. Figures are medians over the iterations.
// Then a whole quiet custom night (every bird and the toys off, 359 game seconds at 60
// frames a second) in-process as the program plays it, with the trace as the program
// writes it and with a snapshot in every frame, and as the built program.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "BuiltAssets.h"
#include "Options.h"
#include "RunStore.h"
#include "play/Json.h"
#include "play/Runner.h"
#include "play/Trace.h"

extern char** environ;

namespace {

// --- Processes -------------------------------------------------------------------------

struct ProcessRun {
    bool ok = false;  // started, and exited with the status expected
    double wall = 0;  // seconds from the spawn to the reaped exit
    double cpu = 0;   // the child's user and system seconds
};

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

// Runs the program with its standard output (and, for a refusal, its standard error) sent
// to /dev/null.
ProcessRun runProcess(std::vector<std::string> args, int expectedStatus = 0) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (expectedStatus != 0) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const double start = monotonicSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return run;
    }
    run.wall = monotonicSeconds() - start;
    run.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == expectedStatus;
    return run;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<std::string> sim(std::vector<std::string> args) {
    args.insert(args.begin(), QM_SIM);
    return args;
}

// The runner's start beside the floor: iteration i starts the bare program, the runner
// refusing its options (`--until 0` alone: the binary's own start, no scene) and the
// runner's start of a night, in an order that turns with i, so that a change in the
// machine's load falls on all three alike. The time of an iteration is the runner's.
void BM_SimStartBesideBareMain(benchmark::State& state) {
    const std::vector<std::string> runner = sim({"--scene", "Night1", "--until", "0"});
    const std::vector<std::string> refused = sim({"--until", "0"});
    const std::vector<std::string> bare = {QM_BARE_MAIN};
    std::vector<double> simWall, simCpu, bareWall, bareCpu, refusedWall;
    int turn = 0;
    for (auto _ : state) {
        ProcessRun runs[3];
        for (int k = 0; k < 3; ++k) {
            switch ((turn + k) % 3) {
            case 0: runs[0] = runProcess(bare); break;
            case 1: runs[1] = runProcess(refused, 2); break;
            default: runs[2] = runProcess(runner); break;
            }
        }
        turn = (turn + 1) % 3;
        if (!runs[0].ok || !runs[1].ok || !runs[2].ok) {
            state.SkipWithError(!runs[0].ok ? "bare-main did not run" : "quillmarsh-sim did not run");
            return;
        }
        state.SetIterationTime(runs[2].wall);
        bareWall.push_back(runs[0].wall);
        bareCpu.push_back(runs[0].cpu);
        refusedWall.push_back(runs[1].wall);
        simWall.push_back(runs[2].wall);
        simCpu.push_back(runs[2].cpu);
    }
    const double ms = 1e3;
    state.counters["sim_ms"] = median(simWall) * ms;
    state.counters["bare_ms"] = median(bareWall) * ms;
    state.counters["ratio"] = median(simWall) / median(bareWall);
    state.counters["sim_cpu_ms"] = median(simCpu) * ms;
    state.counters["bare_cpu_ms"] = median(bareCpu) * ms;
    state.counters["cpu_ratio"] = median(simCpu) / median(bareCpu);
    state.counters["refused_ms"] = median(refusedWall) * ms;
}

// One night as one process; x_realtime is the game seconds played (400) per second of
// the median process's wall time, x_realtime_cpu the same per second of its CPU time.
void nightProcess(benchmark::State& state, const std::vector<std::string>& args) {
    constexpr double kUntil = 400;
    const std::vector<std::string> night = sim(args);
    std::vector<double> wall, cpu;
    for (auto _ : state) {
        const ProcessRun run = runProcess(night);
        if (!run.ok) {
            state.SkipWithError("quillmarsh-sim did not run");
            return;
        }
        state.SetIterationTime(run.wall);
        wall.push_back(run.wall);
        cpu.push_back(run.cpu);
    }
    state.counters["wall_ms"] = median(wall) * 1e3;
    state.counters["cpu_ms"] = median(cpu) * 1e3;
    state.counters["x_realtime"] = kUntil / median(wall);
    state.counters["x_realtime_cpu"] = kUntil / median(cpu);
}

void BM_QuietStoryNightProcess(benchmark::State& state) {
    nightProcess(state, {"--scene", "Night1", "--until", "400"});
}

void BM_GuardedStoryNightProcess(benchmark::State& state) {
    nightProcess(state, {"--scene", "Night7", "--policy", "guard", "--until", "400"});
}

// --- The quiet custom night ------------------------------------------------------------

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

// One whole night as the program plays it: resources, store, engine, scene, frames,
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
        const auto resources = qm::sim::runResources();
        std::string error;
        auto store = qm::sim::openRunStore(options, error);
        qm::play::Trace trace([&bytes](std::string_view text) {
            bytes += text.size();
            return true;
        });
        {
            qm::play::Runner runner(options, *resources, *store, trace);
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
    const std::vector<std::string> night = sim(quietNightArgs());
    std::vector<double> wall;
    for (auto _ : state) {
        const ProcessRun run = runProcess(night);
        if (!run.ok) {
            state.SkipWithError("quillmarsh-sim did not run");
            return;
        }
        state.SetIterationTime(run.wall);
        wall.push_back(run.wall);
    }
    state.counters["x_realtime"] = kNight / median(wall);
}

}  // namespace

BENCHMARK(BM_SimStartBesideBareMain)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(BM_QuietStoryNightProcess)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_GuardedStoryNightProcess)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QuietNight)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuietNightSnapshotEveryFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QuietNightProcess)->Unit(benchmark::kMillisecond)->UseManualTime();
