// The SQLite store against a second game process that holds the file: writes wait a
// bounded time, then keep the value in memory, say so once, and reach the disk later.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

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

std::unique_ptr<SqliteStore> openStore(const std::filesystem::path& file, test::ReportRecorder& reports) {
    auto result = SqliteStore::open(file, {.busyTimeout = 50ms, .report = reports.sink()});
    EXPECT_EQ(result.status, SqliteStore::OpenStatus::Opened) << result.reason;
    return std::move(result.store);
}

TEST(SqliteStore, writesBlockedByAnotherProcessStayInMemoryAndReachTheDiskLater) {
    TempDir dir;
    const auto file = dir / "settings.sqlite3";
    test::ReportRecorder reports;
    auto store = openStore(file, reports);
    ASSERT_TRUE(store);
    store->setInt("MaxCompletedLevel", 1);

    ForeignWriter other(file);
    ASSERT_TRUE(other.holding());
    store->setInt("MaxCompletedLevel", 2);
    store->setString("Language", "zh");
    store->setFloat("PollyDifficult", 7.5f);

    ASSERT_EQ(reports.lines.size(), 1u) << "one report for the whole run";
    EXPECT_NE(reports.lines[0].find("cannot save"), std::string::npos) << reports.lines[0];
    EXPECT_NE(reports.lines[0].find("in memory"), std::string::npos) << reports.lines[0];
    EXPECT_EQ(store->getInt("MaxCompletedLevel", 0), 2);
    EXPECT_EQ(store->getString("Language"), "zh");
    EXPECT_EQ(store->entries().size(), 3u);
    {
        // What is on disk meanwhile: only the write made before the lock.
        test::ReportRecorder otherReports;
        auto reader = openStore(file, otherReports);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getInt("MaxCompletedLevel", 0), 1);
        EXPECT_FALSE(reader->hasKey("Language"));
    }

    other.stop();
    store->setInt("GarryHere", 0);  // the next write that gets through saves the rest too
    store.reset();

    test::ReportRecorder laterReports;
    auto reopened = openStore(file, laterReports);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getInt("MaxCompletedLevel", 0), 2);
    EXPECT_EQ(reopened->getString("Language"), "zh");
    EXPECT_EQ(reopened->getFloat("PollyDifficult", 0.0f), 7.5f);
    EXPECT_EQ(reopened->getInt("GarryHere", 1), 0);
    EXPECT_EQ(reports.lines.size(), 1u);
    EXPECT_TRUE(laterReports.lines.empty());
}

}  // namespace
}  // namespace qm
