// The runner's --store against the player's own save and against files it refuses: the
// save is refused by what it is, under any name the file system gives it, and a refused
// file is left exactly as it was, with nothing made beside it.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SimProcess.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct SaveName {
    const char* what;
    bool xdgPointsElsewhere;  // the save lies in the default place while XDG_DATA_HOME names another
    // Gives the --store argument for a save at `save`, making any link it needs under `other`.
    std::function<fs::path(const fs::path& save, const fs::path& other)> name;
};

fs::path hardLink(const fs::path& save, const fs::path& other) {
    fs::create_hard_link(save, other / "copy.sqlite3");
    return other / "copy.sqlite3";
}

const SaveName kSaveNames[] = {
    {"theDefaultPlaceWhileXdgPointsElsewhere", true, [](const fs::path& save, const fs::path&) { return save; }},
    {"aHardLink", false, hardLink},
    {"aHardLinkToTheDefaultPlace", true, hardLink},
    {"aSymbolicLink", false,
     [](const fs::path& save, const fs::path& other) {
         fs::create_symlink(save, other / "link.sqlite3");
         return other / "link.sqlite3";
     }},
    {"aNewFileThroughALinkedDirectory", false,
     [](const fs::path& save, const fs::path& other) {
         fs::create_directory_symlink(save.parent_path(), other / "linked");
         return other / "linked" / "new.sqlite3";
     }},
};

void PrintTo(const SaveName& c, std::ostream* out) { *out << c.what; }

class RunnerAndThePlayersSave : public ::testing::TestWithParam<SaveName> {};

TEST_P(RunnerAndThePlayersSave, isRefusedAndLeftAsItWas) {
    TempDir dir;
    const fs::path home = dir / "home";
    const fs::path xdg = dir / "xdg";
    const fs::path data = GetParam().xdgPointsElsewhere ? home / ".local" / "share" / "quillmarsh" : xdg / "quillmarsh";
    fs::create_directories(data);
    fs::create_directories(xdg);
    fs::create_directories(dir / "other");
    const fs::path save = data / "settings.sqlite3";
    writeFile(save, "the player's own settings");
    const fs::path store = GetParam().name(save, dir / "other");
    const auto dataBefore = namesIn(data);
    const auto otherBefore = namesIn(dir / "other");

    const SimResult r = runSim({"--scene", "Night1", "--until", "0", "--store", store.string(), "--set-int", "A=1"},
                               {"XDG_DATA_HOME=" + xdg.string(), "HOME=" + home.string()});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find("the runner never uses it"), std::string::npos) << r.err;
    EXPECT_EQ(readFile(save), "the player's own settings");
    EXPECT_EQ(namesIn(data), dataBefore);
    EXPECT_EQ(namesIn(dir / "other"), otherBefore);
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerAndThePlayersSave, ::testing::ValuesIn(kSaveNames),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(RunnerStore, refusesThePlayersSaveInThePasswordFilesHomeWhateverHomeSays) {
    // The runner is linked statically: it must still read the password file's home.
    const passwd* user = getpwuid(getuid());
    if (!user || !user->pw_dir || !*user->pw_dir) GTEST_SKIP() << "no home in the password file";
    const fs::path save = fs::path(user->pw_dir) / ".local" / "share" / "quillmarsh" / "never-made-by-a-test.sqlite3";
    ASSERT_FALSE(fs::exists(save));
    TempDir dir;
    const SimResult r = runSim({"--scene", "Night1", "--until", "0", "--store", save.string()},
                               {"HOME=" + dir.path().string(), "XDG_DATA_HOME=" + (dir / "xdg").string()});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find("the runner never uses it"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(save));
}

// A healthy store file of a few pages written by the runner itself.
std::string healthyStore() {
    static const std::string bytes = [] {
        TempDir dir;
        std::vector<std::string> args = {"--scene", "Night1", "--until", "0", "--store", (dir / "s.sqlite3").string()};
        for (int i = 0; i < 40; ++i) {
            args.push_back("--set-text");
            args.push_back("key" + std::to_string(i) + "=" + std::string(300, char('a' + i % 26)));
        }
        const SimResult r = runSim(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return readFile(dir / "s.sqlite3");
    }();
    return bytes;
}

struct RefusedStore {
    const char* what;
    // Makes the file to refuse in `dir` and gives its path.
    std::function<fs::path(const fs::path& dir)> make;
    const char* says;
};

fs::path withBytes(const fs::path& dir, const std::string& bytes) {
    writeFile(dir / "s.sqlite3", bytes);
    return dir / "s.sqlite3";
}

const RefusedStore kRefused[] = {
    {"truncated", [](const fs::path& d) { return withBytes(d, healthyStore().substr(0, healthyStore().size() / 2)); },
     "not a settings database"},
    {"damaged",
     [](const fs::path& d) {
         std::string bytes = healthyStore();
         std::fill(bytes.begin() + 4096, bytes.begin() + 8192, '\xA5');
         return withBytes(d, bytes);
     },
     "not a settings database"},
    {"newer",
     [](const fs::path& d) {
         std::string bytes = healthyStore();
         bytes[63] = 2;  // user_version 2
         return withBytes(d, bytes);
     },
     "newer version"},
    {"namedPipe",
     [](const fs::path& d) {
         mkfifo((d / "s.sqlite3").c_str(), 0600);
         return d / "s.sqlite3";
     },
     "is a named pipe, not a regular file"},
    {"devNull", [](const fs::path&) { return fs::path("/dev/null"); }, "is a character device, not a regular file"},
};

void PrintTo(const RefusedStore& c, std::ostream* out) { *out << c.what; }

class RunnerRefusedStore : public ::testing::TestWithParam<RefusedStore> {};

TEST_P(RunnerRefusedStore, isLeftAloneWithNothingBesideIt) {
    TempDir dir;
    const fs::path file = GetParam().make(dir.path());
    const auto before = namesIn(dir.path());
    const bool regular = fs::is_regular_file(file);
    const std::string bytes = regular ? readFile(file) : "";

    alarm(60);  // a store that waits on a pipe would hang the runner for good
    const SimResult r = runSim({"--scene", "Night1", "--until", "0", "--store", file.string(), "--set-int", "A=1"});
    alarm(0);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(namesIn(dir.path()), before);
    if (regular) {
        EXPECT_EQ(readFile(file), bytes);
    }
    EXPECT_FALSE(fs::exists("/dev/null-journal"));
}

TEST(RunnerStore, aFileRefusedAfterItsUnfinishedWriteWasRolledBackSaysSo) {
    // A file that is not the game's, in rollback-journal mode, left by a writer killed inside a
    // transaction: SQLite must roll the journal back before the file can be judged, so
    // the refusal may not claim the file was left untouched.
    TempDir dir;
    const fs::path file = dir.path() / "s.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode = DELETE; CREATE TABLE t (v); INSERT INTO t VALUES (1);"
                           "PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* child = nullptr;
        sqlite3_open(file.c_str(), &child);
        sqlite3_exec(child,
                     "PRAGMA cache_size = 2; BEGIN IMMEDIATE;"
                     "INSERT INTO t SELECT zeroblob(3000) FROM (SELECT 1 UNION SELECT 2 UNION SELECT 3);"
                     "INSERT INTO t SELECT zeroblob(3000) FROM t; INSERT INTO t SELECT zeroblob(3000) FROM t;",
                     nullptr, nullptr, nullptr);
        _exit(sqlite3_get_autocommit(child) == 0 ? 0 : 1);  // killed inside the transaction
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(fs::exists(file.string() + "-journal"));

    const SimResult r = runSim({"--scene", "Night1", "--until", "0", "--store", file.string()});
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find("not a settings database"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("rolled back"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("untouched"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Runner, RunnerRefusedStore, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace qm::test
