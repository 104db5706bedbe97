// quillmarsh-sim: plays a scene of the game headlessly from a seed and a timed script and
// prints what a player would see and hear as JSON lines, or plays many nights and prints
// the balance report (docs/runner.md). Exit status 0 after a run, 2 for a bad option,
// value or script line (nothing is played), 1 when the trace or report could not be
// written or a balance process failed.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Balance.h"
#include "BuiltAssets.h"
#include "Options.h"
#include "play/Parse.h"
#include "play/ReplayRun.h"
#include "RunStore.h"
#include "play/Runner.h"
#include "play/Trace.h"
#include "replay/RulesVersion.h"
#include "scenes/GameScenes.h"

namespace {

// The sanitizers' builds take every run apart before the end, so that the leak check
// still sees whatever a run would leave behind.
#ifdef QM_SIM_FREE_AT_EXIT
constexpr bool kFreeAtExit = true;
#else
constexpr bool kFreeAtExit = false;
#endif

int refuse(const std::string& why) {
    std::fprintf(stderr, "quillmarsh-sim: %s\n", why.c_str());
    return 2;
}

// --replay: the night's end line, or one line saying why the file is refused (status 2)
// or why the night did not play as it was recorded (status 1, after the line).
int playReplay(const std::string& path, qm::Resources& resources) {
    const qm::replay::Replay replay = qm::replay::readReplay(path, qm::replay::kRulesVersion);
    if (!replay.ok()) return refuse("--replay " + qm::play::quote(path) + ": " + replay.refused().why);
    qm::play::Trace trace(stdout);
    const auto parted = qm::play::playReplay(replay, resources, trace);
    if (!trace.flush() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "quillmarsh-sim: cannot write the trace to standard output\n");
        return 1;
    }
    if (parted) {
        std::fprintf(stderr, "quillmarsh-sim: --replay %s: the night did not play as it was recorded: %s\n",
                     qm::play::quote(path).c_str(), parted->c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that goes away (`quillmarsh-sim ... | head`) makes the next write fail,
    // which ends the run with status 1, instead of killing the runner without a word.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string_view> args(argv + 1, argv + argc);
    qm::sim::Options options;
    if (auto why = qm::sim::parseOptions(args, options)) return refuse(*why);
    if (options.help) {
        if (std::fputs(qm::sim::usageText().data(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "quillmarsh-sim: cannot write the usage to standard output\n");
            return 1;
        }
        return 0;
    }

    if (options.replay) return playReplay(*options.replay, *qm::sim::runResources());
    // The scene is checked before the store is opened, so a refused run leaves a --store
    // file as it was.
    if (!qm::isGameScene(options.scene)) {
        return refuse("--scene " + qm::play::quote(options.scene) + ": the game has no such scene");
    }
    const std::unique_ptr<qm::Resources> resources = qm::sim::runResources();
    if (options.balance) {
        std::vector<qm::sim::NightOutcome> outcomes;
        if (auto why = qm::sim::playNights(options, *resources, outcomes)) {
            std::fprintf(stderr, "quillmarsh-sim: %s\n", why->c_str());
            return 1;
        }
        const std::string report = qm::sim::balanceJson(options, outcomes) + "\n";
        if (std::fputs(report.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(stderr, "quillmarsh-sim: cannot write the report to standard output\n");
            return 1;
        }
        return 0;
    }

    std::string storeError;
    auto store = qm::sim::openRunStore(options, storeError);
    if (!store) return refuse(storeError);

    // Whole lines go out in large pieces; the trace buffers them itself.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    qm::play::Trace trace(stdout);
    auto runner = std::make_unique<qm::play::Runner>(options, *resources, *store, trace);
    runner->run();
    if (kFreeAtExit) {
        runner.reset();
    } else {
        // The process ends now and the system takes back all of the run at once; taking
        // the scene and the engine apart first would only cost time.
        (void)runner.release();
    }
    if (!trace.flush() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "quillmarsh-sim: cannot write the trace to standard output\n");
        return 1;
    }
    return 0;
}
