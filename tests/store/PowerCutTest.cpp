// The store against power cuts: SIGKILL leaves written data in the operating system's
// cache, a power cut does not. Through a VFS that keeps only what was synced, the game
// writes and closes its settings while the power goes at random moments; after each cut
// the file must open cleanly and hold every write the store said was on disk. Runs a
// hundred cuts per journal mode; QM_POWER_CUTS asks for more (the fuzzing run takes 1000).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "PowerCutVfs.h"
#include "StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 7;
constexpr int kWritesPerSession = 6;
constexpr int kSessionsPerRun = 2;
constexpr int kRunsPerSeries = 25;  // then a fresh directory, so creating the file is cut too

int cutsWanted() {
    const char* wanted = std::getenv("QM_POWER_CUTS");
    return wanted != nullptr && std::atoi(wanted) > 0 ? std::atoi(wanted) : 100;
}

std::string keyOf(std::int64_t n) { return "key" + std::to_string(n % kKeys); }

// Every key keeps one type; texts run to several pages, so one commit spans many pages.
StoredValue valueOf(std::int64_t n) {
    switch (n % kKeys % 3) {
    case 0: return static_cast<std::int32_t>(n);
    case 1: return static_cast<float>(n) + 0.5f;
    default: return "write " + std::to_string(n) + std::string(static_cast<std::size_t>(n * 7919 % 9000), 'x');
    }
}

void store(SettingsStore& settings, std::int64_t n) {
    const StoredValue value = valueOf(n);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        settings.setInt(keyOf(n), *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        settings.setFloat(keyOf(n), *f);
    } else {
        settings.setString(keyOf(n), std::get<std::string>(value));
    }
}

using Values = std::map<std::string, StoredValue>;

struct JournalMode {
    const char* name;
    bool sharedMemory;  // false: a file system without WAL, so the rollback journal
    friend void PrintTo(const JournalMode& mode, std::ostream* out) { *out << mode.name; }
};

class PowerCut : public ::testing::TestWithParam<JournalMode> {};

TEST_P(PowerCut, afterEveryCutTheFileOpensAndHoldsEveryWriteThatWasOnDisk) {
    test::PowerCutVfs vfs(GetParam().sharedMemory);
    test::TempDir root;
    std::mt19937_64 random(20250101);
    const int cuts = cutsWanted();
    std::uint64_t longestRun = 0;  // changes in the longest run the power did not cut
    int cutsMade = 0;
    std::int64_t onDisk = 0;  // writes the store said were on disk, each checked after a cut
    fs::path dir;
    Values known;  // what the disk holds for certain
    std::int64_t next = 0;

    int run = 0;
    for (; cutsMade < cuts; ++run) {
        ASSERT_LT(run, 3 * cuts) << "the power is hardly ever cut";
        if (run % kRunsPerSeries == 0) {
            dir = root / ("series" + std::to_string(run / kRunsPerSeries));
            fs::create_directory(dir);
            vfs.forget();
            known.clear();
        }
        const fs::path file = dir / "settings.sqlite3";
        const std::uint64_t start = vfs.changes();
        // The first run of a series plays uncut and shows how long a run is; later ones
        // are cut at any moment of it.
        if (run % kRunsPerSeries != 0) vfs.cutAfter(1 + random() % longestRun);

        // The game plays: sessions that open, write and close. A write is on disk for
        // certain when the store says it is up to date after it.
        std::optional<std::int64_t> inFlight;
        for (int session = 0; session < kSessionsPerRun && !inFlight && !vfs.cut(); ++session) {
            auto opened = SqliteStore::open(file, {.report = {}});
            if (opened.status != SqliteStore::OpenStatus::Opened) break;
            for (int w = 0; w < kWritesPerSession; ++w, ++next) {
                store(*opened.store, next);
                if (opened.store->saveState() != SaveState::UpToDate) {
                    inFlight = next++;
                    break;
                }
                known[keyOf(next)] = valueOf(next);
                ++onDisk;
            }
        }
        if (vfs.cut()) {
            ++cutsMade;
        } else {
            longestRun = std::max(longestRun, vfs.changes() - start);
        }

        // The power comes back; the next start of the game must find everything.
        vfs.restore(dir);
        test::ReportRecorder reports;
        auto reopened = SqliteStore::open(file, {.report = reports.sink()});
        ASSERT_EQ(reopened.status, SqliteStore::OpenStatus::Opened) << "run " << run << ": " << reopened.reason;
        Values now;
        for (const StoredEntry& entry : reopened.store->entries()) now[entry.key] = entry.value;
        reopened.store.reset();
        EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
        Values withInFlight = known;
        if (inFlight) withInFlight[keyOf(*inFlight)] = valueOf(*inFlight);
        ASSERT_TRUE(now == known || now == withInFlight) << "run " << run << " lost a write that was on disk ("
                                                         << now.size() << " keys, " << known.size() << " known)";
        known = now;
    }
    std::cout << "power cuts (" << GetParam().name << "): " << cutsMade << " cuts in " << run << " runs, " << onDisk
              << " writes on disk kept, 0 corrupt files, 0 lost writes\n";
}

INSTANTIATE_TEST_SUITE_P(Store, PowerCut,
                         ::testing::Values(JournalMode{"wal", true}, JournalMode{"rollbackJournal", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qm
