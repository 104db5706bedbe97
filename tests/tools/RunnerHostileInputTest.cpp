// The built quillmarsh-sim program against what a careless shell or a hostile user hands
// it: a FIFO or a pipe as the script, a script of many megabytes, a standard output that
// closes or fills, a bad line of megabytes. Nothing hangs, memory stays in proportion to
// the script, and every failure is one short line and a status that says so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "SimProcess.h"
#include "TraceReader.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Far longer than any of these runs takes, even under the sanitizers.
constexpr int kHangGuard = 120;

std::vector<std::string> quietNight(std::vector<std::string> more) {
    std::vector<std::string> args = {"--scene", "Night1", "--until", "0"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// --- Scripts from pipes -----------------------------------------------------------------

TEST(RunnerHostileInput, aFifoThatNobodyWritesToReadsAsAnEmptyScript) {
    TempDir dir;
    const fs::path fifo = dir / "script";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const SimResult r = runSim(quietNight({"--script", fifo.string()}), SimRun{{}, kHangGuard});
    ASSERT_FALSE(r.hung) << "the runner waited for a writer that never came";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, runSim(quietNight({})).out);
}

TEST(RunnerHostileInput, aScriptComesThroughAPipeAsAShellHandsItOver) {
    // As `--script <(...)` gives it: /dev/fd/N of a pipe whose writer may not have
    // written yet when the runner opens it, and is waited for.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[1], F_SETFD, FD_CLOEXEC), 0);  // the runner gets the reading end only
    std::thread writer([fd = fds[1]] {
        const std::string script = "0.5 snapshot\n0.75 tap monitor\n";
        EXPECT_EQ(write(fd, script.data(), script.size()), static_cast<ssize_t>(script.size()));
        close(fd);
    });
    const SimResult r = runSim({"--scene", "Night1", "--until", "1", "--script", "/dev/fd/" + std::to_string(fds[0])},
                               SimRun{{}, kHangGuard});
    writer.join();
    close(fds[0]);
    ASSERT_FALSE(r.hung);
    ASSERT_EQ(r.status, 0) << r.err;
    const ParsedTrace trace = ParsedTrace::of(r.out);
    EXPECT_EQ(trace.ofKind("snapshot").size(), 1u);
    EXPECT_TRUE(trace.end()["camMenuIsOpen"].boolean);
}

// --- Memory -----------------------------------------------------------------------------

TEST(RunnerHostileInput, aLargeScriptTakesAtMostEightTimesItsSizeInMemory) {
    // The shortest line there is, over and over: the most actions per byte. The run ends
    // before any of them plays, so what is measured is the script held in memory.
    TempDir dir;
    const fs::path file = dir / "long.txt";
    std::string script;
    constexpr std::size_t kBytes = 8u << 20;
    while (script.size() < kBytes) script += "1 back\n";
    writeFile(file, script);

    const SimResult bare = runSim(quietNight({}));
    const SimResult big = runSim(quietNight({"--script", file.string()}));
    ASSERT_EQ(big.status, 0) << big.err;
    const long scriptKiB = static_cast<long>(script.size() / 1024);
    EXPECT_LE(big.peakKiB - bare.peakKiB, 8 * scriptKiB)
        << "peak " << big.peakKiB << " KiB against " << bare.peakKiB << " KiB without the script";
}

// --- Output that cannot be written ------------------------------------------------------

struct ClosedOutput {
    const char* what;
    std::vector<std::string> args;
    SimOutput output;
    const char* named;  // what the one line on standard error says
};

class RunnerClosedOutput : public ::testing::TestWithParam<ClosedOutput> {};

TEST_P(RunnerClosedOutput, endsWithStatusOneAndOneLine) {
    const ClosedOutput& c = GetParam();
    const SimResult r = runSim(c.args, SimRun{{}, kHangGuard, c.output});
    ASSERT_FALSE(r.hung);
    EXPECT_EQ(r.signal, 0) << "ended by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err.rfind("quillmarsh-sim: ", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
}

// Long enough that its trace is far more than a pipe holds.
const std::vector<std::string> kLongTrace = {"--scene", "Night1", "--policy", "guard", "--do", "0 snapshot"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerClosedOutput,
    ::testing::Values(ClosedOutput{"traceIntoAClosedPipe", kLongTrace, SimOutput::ClosedPipe, "trace"},
                      ClosedOutput{"shortTraceIntoAClosedPipe", quietNight({}), SimOutput::ClosedPipe, "trace"},
                      ClosedOutput{"traceIntoAFullDevice", quietNight({}), SimOutput::Full, "trace"},
                      ClosedOutput{"helpIntoAClosedPipe", {"--help"}, SimOutput::ClosedPipe, "usage"},
                      ClosedOutput{"helpIntoAFullDevice", {"--help"}, SimOutput::Full, "usage"},
                      ClosedOutput{"reportIntoAClosedPipe",
                                   {"--balance", "--scene", "Night1", "--runs", "1"},
                                   SimOutput::ClosedPipe,
                                   "report"},
                      ClosedOutput{"reportIntoAFullDevice",
                                   {"--balance", "--scene", "Night1", "--runs", "1"},
                                   SimOutput::Full,
                                   "report"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- Messages about huge input ----------------------------------------------------------

struct HugeInput {
    const char* what;
    std::string line;  // a script's only line, or nothing
    std::vector<std::string> args;
    std::size_t bytes;  // the length of the text the message cuts
};

class RunnerHugeInput : public ::testing::TestWithParam<HugeInput> {};

TEST_P(RunnerHugeInput, isNamedInAShortLineThatSaysItWasCut) {
    const HugeInput& c = GetParam();
    TempDir dir;
    std::vector<std::string> args = c.args;
    if (!c.line.empty()) {
        writeFile(dir / "huge.txt", c.line);
        args.insert(args.end(), {"--script", (dir / "huge.txt").string()});
    }
    const SimResult r = runSim(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
    EXPECT_LT(r.err.size(), 2048u) << r.err.substr(0, 2048);
    EXPECT_NE(r.err.find("of " + std::to_string(c.bytes) + " bytes)"), std::string::npos) << r.err.substr(0, 2048);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerHugeInput,
    ::testing::Values(
        HugeInput{"scriptLineOfTenMegabytes", "1 tap " + std::string(10 << 20, 'x') + "\n", quietNight({}),
                  (10u << 20) + 4},
        HugeInput{"timeOfTenMegabytes", std::string(10 << 20, '9') + "x snapshot\n", quietNight({}), (10u << 20) + 1},
        HugeInput{"doActionOfALongArgument", "", quietNight({"--do", "1 info " + std::string(100000, 'B')}), 100000},
        HugeInput{"sceneOfALongArgument", "", {"--scene", std::string(100000, 'N')}, 100000}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qm::test
