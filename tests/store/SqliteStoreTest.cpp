// The SQLite store against a second game process that holds the file: a write never
// waits for it, the background writer saves what waits in order, and closing waits a
// bounded time, then tells once what could not be saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "PowerCutVfs.h"
#include "StoreTestSupport.h"
#include "platform/store/SqliteStore.h"

namespace qm {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

// Another process that holds the store's write lock until it is released. In WAL mode
// SQLite's write lock is a POSIX lock on byte 120 of the "-shm" file (the first of the
// WAL-index locks), so taking that byte is what a second writer does while it writes.
class ForeignWriter {
public:
    explicit ForeignWriter(const std::filesystem::path& database) {
        int locked[2];
        int release[2];
        if (pipe(locked) != 0 || pipe(release) != 0) throw std::runtime_error("pipe");
        pid_ = fork();
        if (pid_ == 0) {
            close(locked[0]);
            close(release[1]);
            const std::string shm = database.string() + "-shm";
            const int fd = ::open(shm.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            lock.l_start = 120;
            lock.l_len = 1;
            const char ok = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!write(locked[1], &ok, 1);
            char ignored;
            (void)!read(release[0], &ignored, 1);  // returns when the parent closes its end
            _exit(0);
        }
        close(locked[1]);
        close(release[0]);
        release_ = release[1];
        char ok = 'n';
        (void)!read(locked[0], &ok, 1);
        close(locked[0]);
        holding_ = ok == 'y';
    }
    ~ForeignWriter() { stop(); }

    bool holding() const { return holding_; }
    void stop() {
        if (pid_ <= 0) return;
        close(release_);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool holding_ = false;
};

std::unique_ptr<SqliteStore> openStore(const std::filesystem::path& file, test::ReportRecorder& reports,
                                       std::chrono::milliseconds busyTimeout = 50ms) {
    auto result = SqliteStore::open(file, {.busyTimeout = busyTimeout, .report = reports.sink()});
    EXPECT_EQ(result.status, SqliteStore::OpenStatus::Opened) << result.reason;
    return std::move(result.store);
}

// What another game process would read from the file now.
std::vector<StoredEntry> onDisk(const std::filesystem::path& file) {
    test::ReportRecorder reports;
    auto reader = openStore(file, reports);
    return reader ? reader->entries() : std::vector<StoredEntry>{};
}

TEST(SqliteStore, writesThatMeetAnotherProcessesLockAreSavedInOrderInTheBackground) {
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    test::ReportRecorder reports;
    // A long bound: closing returns as soon as the background writer is done, never later.
    auto store = openStore(file, reports, 20s);
    ASSERT_TRUE(store);
    store->setInt("MaxCompletedLevel", 1);
    EXPECT_EQ(store->saveState(), SaveState::UpToDate);

    ForeignWriter other(file);
    ASSERT_TRUE(other.holding());
    store->setInt("MaxCompletedLevel", 2);
    store->setString("Language", "zh");
    store->setFloat("PollyDifficult", 7.5f);
    store->setInt("MaxCompletedLevel", 3);

    // The game goes on: nothing is said, reads come from memory, the disk waits.
    EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
    EXPECT_EQ(store->saveState(), SaveState::Delayed);
    EXPECT_EQ(store->getInt("MaxCompletedLevel", 0), 3);
    EXPECT_EQ(store->getString("Language"), "zh");
    EXPECT_EQ(onDisk(file), (std::vector<StoredEntry>{{"MaxCompletedLevel", std::int32_t{1}}}));

    // Once the lock goes, the waiting writes reach the disk without another write.
    other.stop();
    for (int polls = 0; polls < 100000 && store->saveState() != SaveState::UpToDate; ++polls) usleep(200);
    EXPECT_EQ(store->saveState(), SaveState::UpToDate);
    EXPECT_EQ(onDisk(file),
              (std::vector<StoredEntry>{
                  {"Language", std::string("zh")}, {"MaxCompletedLevel", std::int32_t{3}}, {"PollyDifficult", 7.5f}}));

    // And again, this time closing while they wait: closing waits for the writer.
    ForeignWriter again(file);
    ASSERT_TRUE(again.holding());
    store->setInt("GarryHere", 0);
    std::thread release([&again] {
        usleep(20000);
        again.stop();
    });
    store.reset();
    release.join();
    EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
    test::ReportRecorder laterReports;
    auto reopened = openStore(file, laterReports);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("GarryHere", 1), 0);
    EXPECT_EQ(reopened->getInt("MaxCompletedLevel", 0), 3);
    EXPECT_TRUE(laterReports.lines.empty());
}

TEST(SqliteStore, aWriteStillLockedOutWhenTheGameClosesIsToldOnce) {
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    test::ReportRecorder reports;
    auto store = openStore(file, reports);
    ASSERT_TRUE(store);
    store->setInt("MaxCompletedLevel", 1);

    ForeignWriter other(file);
    ASSERT_TRUE(other.holding());
    store->setInt("MaxCompletedLevel", 2);
    store->setInt("ToysHere", 0);
    EXPECT_EQ(store->saveState(), SaveState::Delayed);
    store.reset();

    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_NE(reports.lines[0].find("2 changed settings could not be saved"), std::string::npos) << reports.lines[0];
    other.stop();
    EXPECT_EQ(onDisk(file), (std::vector<StoredEntry>{{"MaxCompletedLevel", std::int32_t{1}}}));
}

// A settings file in the rollback-journal mode the store falls back to where a file
// system refuses WAL, with `keys` rows, left by a writer killed inside a transaction
// that had already spilled changed pages into the file: a hot journal lies beside it.
void writeFileWithHotJournal(const std::filesystem::path& file, int keys) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    std::string setup =
        "PRAGMA journal_mode = DELETE;"
        "CREATE TABLE settings (  key   TEXT PRIMARY KEY NOT NULL,"
        "  type  TEXT NOT NULL CHECK (type IN ('int', 'real', 'text')),  value NOT NULL) WITHOUT ROWID;"
        "PRAGMA user_version = 1; BEGIN;";
    for (int i = 0; i < keys; ++i) setup += "INSERT INTO settings VALUES ('key" + std::to_string(i) + "', 'int', 1);";
    setup += "COMMIT;";
    ASSERT_EQ(sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* child = nullptr;
        sqlite3_open(file.c_str(), &child);
        // A cache of a few pages spills changes into the file before the commit.
        sqlite3_exec(child,
                     "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 2; BEGIN IMMEDIATE;"
                     "UPDATE settings SET value = 2;"
                     "INSERT INTO settings SELECT key || '-more', 'text', zeroblob(3000) FROM settings;",
                     nullptr, nullptr, nullptr);
        _exit(sqlite3_get_autocommit(child) == 0 ? 0 : 1);  // killed inside the transaction
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(file.string() + "-journal"));
}

TEST(SqliteStore, aWriteCutShortInRollbackModeIsRolledBackAndTheFileStaysUsable) {
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    constexpr int kKeys = 200;
    writeFileWithHotJournal(file, kKeys);

    for (int start = 0; start < 2; ++start) {
        test::ReportRecorder reports;
        auto store = openStore(file, reports);
        ASSERT_TRUE(store) << "start " << start;
        // The half-made write is gone: every key holds what was committed before it.
        const auto entries = store->entries();
        ASSERT_EQ(entries.size(), static_cast<std::size_t>(kKeys + start));
        for (int i = 0; i < kKeys; ++i) EXPECT_EQ(store->getInt("key" + std::to_string(i), 0), 1) << i;
        store->setInt("started", start);
        EXPECT_EQ(store->saveState(), SaveState::UpToDate);
        store.reset();
        EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
    }
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-journal"));
}

// Runs in a child: a file-size limit makes a big write fail inside its transaction; the
// store must stay usable and save that value with the next write once the disk allows.
[[noreturn]] void writeAgainstAFileSizeLimit(const std::filesystem::path& file, const std::string& big) {
    auto check = [](bool ok, int code) {
        if (!ok) _exit(code);
    };
    test::ReportRecorder reports;
    auto result = SqliteStore::open(file, {.report = reports.sink()});
    check(result.status == SqliteStore::OpenStatus::Opened, 10);
    SqliteStore& store = *result.store;
    store.setInt("before", 1);

    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    rlimit limited = unlimited;
    limited.rlim_cur = 64 * 1024;
    check(setrlimit(RLIMIT_FSIZE, &limited) == 0, 11);
    store.setString("big", big);
    check(store.saveState() == SaveState::MemoryOnly, 12);
    check(store.getString("big") == big, 13);
    check(reports.lines.size() == 1, 14);

    check(setrlimit(RLIMIT_FSIZE, &unlimited) == 0, 15);
    store.setInt("after", 2);
    check(store.saveState() == SaveState::UpToDate, 16);
    result.store.reset();
    check(reports.lines.size() == 1, 17);
    _exit(0);
}

TEST(SqliteStore, aWriteThatFailsInsideItsTransactionIsSavedWithTheNextOne) {
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    const std::string big(8 << 20, 'q');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) writeAgainstAFileSizeLimit(file, big);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the check that failed in the child";

    test::ReportRecorder reports;
    auto store = openStore(file, reports);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("before", 0), 1);
    EXPECT_EQ(store->getString("big"), big);
    EXPECT_EQ(store->getInt("after", 0), 2);
}

TEST(SqliteStore, inRollbackModeACommitThatMeetsAReaderIsRetriedUntilTheReaderIsDone) {
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    test::PowerCutVfs noWal(/*sharedMemory=*/false);  // a file system that refuses WAL
    test::ReportRecorder reports;
    auto store = openStore(file, reports, 20s);
    ASSERT_TRUE(store);
    store->setInt("MaxCompletedLevel", 1);
    EXPECT_FALSE(std::filesystem::exists(file.string() + "-wal")) << "the store fell back to its rollback journal";

    // A second game reading the file holds its shared lock: a commit cannot get through,
    // and the transaction it leaves open must be rolled back before the writer tries again.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings;", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInt("MaxCompletedLevel", 2);
    store->setString("Language", "uk");
    EXPECT_EQ(store->saveState(), SaveState::Delayed);
    ASSERT_EQ(sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(reader);

    store.reset();
    EXPECT_TRUE(reports.lines.empty()) << reports.lines[0];
    EXPECT_EQ(onDisk(file),
              (std::vector<StoredEntry>{{"Language", std::string("uk")}, {"MaxCompletedLevel", std::int32_t{2}}}));
}

}  // namespace
}  // namespace qm
