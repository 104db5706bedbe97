// A game killed in the middle of saving: a child process writes settings in a loop and
// is killed with SIGKILL at random moments. After every kill the file must open cleanly
// and each key must hold the value it had before the interrupted write, or the new one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <random>

#include "StoreTestSupport.h"
#include "platform/store/PlayerStore.h"

namespace qm {
namespace {

constexpr int kKeys = 6;
constexpr int kKills = 80;

std::string keyOf(std::int64_t n) { return "key" + std::to_string(n % kKeys); }

// The n-th write's value: each key keeps one type; texts vary in length up to several
// pages so that a commit spans many pages of the log.
StoredValue valueOf(std::int64_t n) {
    switch (n % kKeys % 3) {
    case 0: return static_cast<std::int32_t>(n);
    case 1: return static_cast<float>(n) + 0.25f;
    default: {
        std::string text = "write " + std::to_string(n) + ":";
        text.append(static_cast<std::size_t>(100 + n * 7919 % 12000), char('a' + n % 26));
        return text;
    }
    }
}

void store(SettingsStore& settings, std::int64_t n) {
    const std::string key = keyOf(n);
    const StoredValue value = valueOf(n);
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        settings.setInt(key, *number);
    } else if (const auto* real = std::get_if<float>(&value)) {
        settings.setFloat(key, *real);
    } else {
        settings.setString(key, std::get<std::string>(value));
    }
}

// Runs in the child: writes n = first, first + 1, ... and sends one byte after each
// write has returned. Never returns.
[[noreturn]] void writeForever(const std::filesystem::path& dataDir, std::int64_t first, int done) {
    auto result = SqliteStore::open(dataDir / kPlayerStoreFileName, {.report = {}});
    if (result.status != SqliteStore::OpenStatus::Opened) _exit(3);
    for (std::int64_t n = first;; ++n) {
        store(*result.store, n);
        if (write(done, "w", 1) != 1) _exit(4);
    }
}

TEST(CrashSafety, afterEveryKillEachKeyHoldsItsOldOrItsNewValue) {
    test::TempDir dir;
    std::mt19937 random(20240917);
    std::map<std::string, StoredValue> known;  // what the file held before this round
    std::int64_t next = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            writeForever(dir.path(), next, pipeFds[1]);
        }
        close(pipeFds[1]);

        // Let a random number of writes finish, then kill somewhere in a later one.
        const int wanted = static_cast<int>(random() % 8);
        int finished = 0;
        char byte;
        while (finished < wanted && read(pipeFds[0], &byte, 1) == 1) ++finished;
        usleep(static_cast<useconds_t>(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;
        while (read(pipeFds[0], &byte, 1) == 1) ++finished;
        close(pipeFds[0]);

        // Writes next .. next + finished - 1 returned; write next + finished may or may
        // not have reached the disk.
        const std::int64_t inFlight = next + finished;
        std::map<std::string, StoredValue> old = known;
        for (std::int64_t n = next; n < inFlight; ++n) old[keyOf(n)] = valueOf(n);

        test::ReportRecorder reports;
        auto reopened = openPlayerStore(dir.path(), {.report = reports.sink()});
        ASSERT_TRUE(reports.lines.empty()) << "after kill " << kill << ": " << reports.lines[0];
        std::map<std::string, StoredValue> now;
        for (auto& entry : reopened->entries()) now[entry.key] = entry.value;
        std::map<std::string, StoredValue> withNew = old;
        withNew[keyOf(inFlight)] = valueOf(inFlight);
        ASSERT_TRUE(now == old || now == withNew) << "after kill " << kill << ", " << finished << " writes returned";

        known = now;
        next = inFlight + 1;
    }
    EXPECT_GT(next, kKills);
}

}  // namespace
}  // namespace qm
