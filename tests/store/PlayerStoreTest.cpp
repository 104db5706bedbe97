// Opening the player's settings from the data directory: where that directory is, and
// what the game does with each kind of bad file (one report line, nothing lost).
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <random>

#include "StoreTestSupport.h"
#include "platform/store/PlayerStore.h"

namespace qm {
namespace {

namespace fs = std::filesystem;
using test::ReportRecorder;
using test::TempDir;

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// Report lines go to the caller's recorder, so a test that opens twice with two recorders can tell
// which opening complained.
std::unique_ptr<SettingsStore> open(const fs::path& dataDir, ReportRecorder& reports) {
    return openPlayerStore(dataDir, {.report = reports.sink()});
}

// The bytes of a healthy settings file of several pages, closed cleanly.
const std::string& healthyFile() {
    // Built on the first call and then shared, so the cases that alter it must work on copies.
    static const std::string bytes = [] {
        TempDir dir;
        ReportRecorder reports;
        {
            // The inner scope closes the store before the directory is listed and the file read.
            // The 300 texts of 200 characters come to 60,000 bytes, enough for several pages.
            auto store = open(dir.path(), reports);
            for (int i = 0; i < 300; ++i) {
                store->setString("key" + std::to_string(i), std::string(200, char('a' + i % 26)));
            }
        }
        // With no "-wal" left beside it, this one file holds the complete contents.
        EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.sqlite3"});
        return test::readFile(dir / "settings.sqlite3");
    }();
    return bytes;
}

std::size_t pageSize(const std::string& file) {
    // SQLite keeps the page size big-endian in bytes 16 and 17: 0x10 0x00 gives 4096. 65536 does
    // not fit in two bytes and is stored as 1.
    const unsigned size = (static_cast<unsigned char>(file[16]) << 8) | static_cast<unsigned char>(file[17]);
    return size == 1 ? 65536 : size;
}

// The healthy file with its big-endian header field at `offset` set to `value`.
std::string withHeaderField(std::size_t offset, std::uint32_t value) {
    std::string file = healthyFile();
    // The shifts run 24, 16, 8, 0, so the highest byte lands first: a value of 2 becomes 00 00 00
    // 02.
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<char>(value >> (24 - 8 * i));
    return file;
}

// The healthy file changed by `sql`, as another program or a hand could change it.
std::string healthyFileWith(const char* sql) {
    TempDir dir;
    // The SQL runs on a copy in a scratch directory, which leaves the shared healthy bytes
    // unchanged for other cases.
    test::writeFile(dir / "changed", healthyFile());
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open((dir / "changed").c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the file is read back, so that SQLite has finished with it.
    sqlite3_close(db);
    return test::readFile(dir / "changed");
}

// The bytes come from a function because the table of cases is built during static initialization;
// this way the healthy file is first made when a test asks for it.
struct BadFile {
    const char* name;
    std::function<std::string()> bytes;
    std::optional<std::string> log;  // a leftover "-wal" file next to it
};

const BadFile kBadFiles[] = {
    {"plainText", [] { return std::string("Language=uk\nnot a database at all\n"); }, {}},
    {"randomBytes",
     [] {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 random(7);
         std::string bytes(16384, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
     },
     {}},
    {"truncatedInsideTheHeader", [] { return healthyFile().substr(0, 50); }, {}},
    {"truncatedToItsFirstPage", [] { return healthyFile().substr(0, pageSize(healthyFile())); }, {}},
    {"truncatedToHalf", [] { return healthyFile().substr(0, healthyFile().size() / 2 + 100); }, {}},
    {"secondPageOverwritten",
     [] {
         std::string file = healthyFile();
         // Overwrites the bytes from page up to 2 * page, which is 4096 to 8191 for pages of 4096.
         // The first page with its header stays intact, so looking at the header alone would not
         // reveal the damage.
         const std::size_t page = pageSize(file);
         std::fill(file.begin() + page, file.begin() + 2 * page, '\xA5');
         return file;
     },
     {}},
    {"headerOfAnotherFormat", [] { return std::string("SQLite format 2") + healthyFile().substr(15); }, {}},
    {"sqliteFileOfAnotherProgram", [] { return withHeaderField(60, 0); }, {}},
    {"damagedWithALeftoverLog", [] { return std::string(4096, '\x01'); }, std::string(8192, '\x02')},
    // Healthy to SQLite, but every write of the game would be refused, on every start.
    {"settingsTableOfAnotherShape",
     [] {
         // The CHECK admits only the type 'int', so a row with another type name is rejected
         // although the columns look familiar.
         return healthyFileWith(
             "DROP TABLE settings; CREATE TABLE settings (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL "
             "CHECK (type IN ('int')), value NOT NULL) WITHOUT ROWID; INSERT INTO settings VALUES ('a', 'int', 1);");
     },
     {}},
    {"aTriggerOnTheSettings",
     [] {
         // The table itself is unchanged here; the trigger aborts each insert, so comparing the
         // table's shape is not enough to find this.
         return healthyFileWith(
             "CREATE TRIGGER refuse BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'no'); END;");
     },
     {}},
};

// GoogleTest finds this by argument lookup and prints the case's name instead of a raw dump of the
// struct.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

class BadFileTest : public ::testing::TestWithParam<BadFile> {};

// Plants the damaged file, opens it and expects a single one-line report, an empty store and the
// old bytes under a ".corrupt-" name. A second opening must then be silent and find the value
// written after the first.
TEST_P(BadFileTest, isMovedAsideIntactAndTheGameStartsAfreshWithDefaults) {
    TempDir dir;
    const std::string bytes = GetParam().bytes();
    test::writeFile(dir / "settings.sqlite3", bytes);
    if (GetParam().log) test::writeFile(dir / "settings.sqlite3-wal", *GetParam().log);

    ReportRecorder reports;
    auto store = open(dir.path(), reports);

    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_EQ(reports.lines[0].find('\n'), std::string::npos) << reports.lines[0];
    EXPECT_TRUE(contains(reports.lines[0], "moved it to")) << reports.lines[0];
    EXPECT_TRUE(store->entries().empty());
    std::vector<std::string> aside;
    for (const std::string& name : dir.names()) {
        // Reading a leftover log takes SQLite's index of it ("-shm"), made if missing.
        if (name.starts_with("settings.sqlite3.corrupt-") && !(GetParam().log && name.ends_with("-shm"))) {
            aside.push_back(name);
        }
    }
    // Judging the file made nothing else beside it: only a log that was there moves with it.
    ASSERT_EQ(aside.size(), GetParam().log ? 2u : 1u) << ::testing::PrintToString(aside);
    // aside[0] has to be the database itself: the moved log is looked up below under that same
    // name plus "-wal", the pairing SQLite needs to find a log.
    EXPECT_TRUE(contains(reports.lines[0], aside[0])) << reports.lines[0];
    EXPECT_EQ(test::readFile(dir / aside[0]), bytes);
    if (GetParam().log) {
        EXPECT_EQ(test::readFile(dir / (aside[0] + "-wal")), *GetParam().log);
    }

    store->setInt("MaxCompletedLevel", 4);
    // Closes the store first, so the value read below comes from the file and not from this
    // object.
    store.reset();
    ReportRecorder later;
    auto reopened = open(dir.path(), later);
    EXPECT_TRUE(later.lines.empty());
    EXPECT_EQ(reopened->getInt("MaxCompletedLevel", 0), 4);
}

INSTANTIATE_TEST_SUITE_P(PlayerStore, BadFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerStore, anEmptyFileBecomesANewStoreWithoutComplaint) {
    TempDir dir;
    test::writeFile(dir / "settings.sqlite3", "");
    ReportRecorder reports;
    // The store is a temporary that is destroyed at the end of this statement, so the file is
    // closed before the next opening.
    open(dir.path(), reports)->setString("Language", "id");

    ReportRecorder later;
    EXPECT_EQ(open(dir.path(), later)->getString("Language"), "id");
    EXPECT_TRUE(reports.lines.empty());
    EXPECT_TRUE(later.lines.empty());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.sqlite3"});
}

TEST(PlayerStore, aFileOfANewerGameVersionIsLeftUntouchedAndTheRunUsesMemory) {
    TempDir dir;
    // Offset 60 is SQLite's user version, where the game's schema version is kept. One above
    // kSchemaVersion is the smallest number that counts as newer.
    const std::string newer = withHeaderField(60, SqliteStore::kSchemaVersion + 1);
    test::writeFile(dir / "settings.sqlite3", newer);

    ReportRecorder reports;
    auto store = open(dir.path(), reports);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_TRUE(contains(reports.lines[0], "newer version")) << reports.lines[0];
    EXPECT_TRUE(contains(reports.lines[0], "in memory")) << reports.lines[0];
    // The file does hold "key1", as 200 times 'b'. Getting the fallback shows that nothing was
    // read from the newer file, unlike the read-only case, where saved values are carried into
    // memory.
    EXPECT_EQ(store->getString("key1", "default"), "default");
    store->setString("key1", "changed this run");
    EXPECT_EQ(store->getString("key1"), "changed this run");
    store.reset();

    EXPECT_EQ(test::readFile(dir / "settings.sqlite3"), newer);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.sqlite3"});
}

struct UnusablePlace {
    const char* name;
    // Prepares `root` and gives the data directory to open.
    std::function<fs::path(const fs::path& root)> prepare;
    // Text expected in the single report line, in addition to "in memory".
    const char* reportSays;
};

const UnusablePlace kUnusablePlaces[] = {
    {"dataDirectoryUnderARegularFile",
     [](const fs::path& root) {
         // A regular file in the middle of the path makes it impossible to create the directory
         // below it.
         test::writeFile(root / "blocker", "a file where a directory should be");
         return root / "blocker" / "quillmarsh";
     },
     "cannot create the data directory"},
    {"settingsFileIsADirectory",
     [](const fs::path& root) {
         fs::create_directory(root / "settings.sqlite3");
         test::writeFile(root / "settings.sqlite3" / "keep", "the player's");
         return root;
     },
     "cannot use"},
    {"settingsFileIsANamedPipe",
     [](const fs::path& root) {
         mkfifo((root / "settings.sqlite3").c_str(), 0600);
         return root;
     },
     "is a named pipe, not a regular file"},
    {"settingsFileIsADevice",
     [](const fs::path& root) {
         // The path is a link, but the report has to name what it leads to: a character device.
         fs::create_symlink("/dev/null", root / "settings.sqlite3");
         return root;
     },
     "is a character device, not a regular file"},
};

void PrintTo(const UnusablePlace& place, std::ostream* out) { *out << place.name; }

class UnusablePlaceTest : public ::testing::TestWithParam<UnusablePlace> {};

TEST_P(UnusablePlaceTest, givesAWorkingStoreInMemoryAndMovesNothing) {
    TempDir dir;
    const fs::path dataDir = GetParam().prepare(dir.path());
    // Taken after prepare, so the obstacle it planted counts as already there.
    const auto namesBefore = dir.names();

    ReportRecorder reports;
    // If the opening hangs, SIGALRM ends the whole test process after 20 seconds; alarm(0) cancels
    // it so that later tests are not hit.
    alarm(20);  // opening a pipe to read it would wait for a writer forever
    auto store = open(dataDir, reports);
    alarm(0);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_TRUE(contains(reports.lines[0], GetParam().reportSays)) << reports.lines[0];
    EXPECT_TRUE(contains(reports.lines[0], "in memory")) << reports.lines[0];
    store->setInt("ToysHere", 0);
    // The fallback 1 differs from the stored 0, so a lost write would show.
    EXPECT_EQ(store->getInt("ToysHere", 1), 0);
    EXPECT_EQ(store->saveState(), SaveState::MemoryOnly);
    store.reset();
    // Nothing is moved, and nothing is made beside it (no "-journal" next to a device).
    EXPECT_EQ(dir.names(), namesBefore);
    // A journal made beside the link's target would land in /dev, which dir.names() does not list.
    EXPECT_FALSE(fs::exists("/dev/null-journal"));
}

INSTANTIATE_TEST_SUITE_P(PlayerStore, UnusablePlaceTest, ::testing::ValuesIn(kUnusablePlaces),
                         [](const auto& info) { return std::string(info.param.name); });

// What is made read-only: the data directory or the settings file itself.
enum class ReadOnly { Directory, File };

void PrintTo(ReadOnly what, std::ostream* out) { *out << (what == ReadOnly::Directory ? "Directory" : "File"); }

class ReadOnlyTest : public ::testing::TestWithParam<ReadOnly> {};

TEST_P(ReadOnlyTest, givesMemoryFromTheSavedSettingsAndLeavesTheFileAsItWas) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only files and directories";
    TempDir dir;
    {
        ReportRecorder setup;
        open(dir.path(), setup)->setString("Language", "ru");
    }
    const std::string before = test::readFile(dir / "settings.sqlite3");
    const fs::path locked = GetParam() == ReadOnly::Directory ? dir.path() : dir / "settings.sqlite3";
    // Kept to be put back at the end, since the usual permissions depend on the user's umask.
    const fs::perms writable = fs::status(locked).permissions();
    // Only the write bits go; the file can still be read and the directory still be entered, which
    // reading the saved language needs.
    fs::permissions(locked, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    ReportRecorder reports;
    auto store = open(dir.path(), reports);
    ASSERT_EQ(reports.lines.size(), 1u);
    EXPECT_TRUE(contains(reports.lines[0], "in memory")) << reports.lines[0];
    EXPECT_EQ(store->getString("Language"), "ru") << "the saved settings are still read";
    store->setString("Language", "es");
    EXPECT_EQ(store->getString("Language"), "es");
    store.reset();

    // Must come before dir goes out of scope: entries cannot be deleted from a directory without
    // write permission.
    fs::permissions(locked, writable);
    EXPECT_EQ(test::readFile(dir / "settings.sqlite3"), before);
    for (const std::string& name : dir.names()) {
        EXPECT_FALSE(name.starts_with("settings.sqlite3.corrupt")) << "nothing is moved aside";
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerStore, ReadOnlyTest, ::testing::Values(ReadOnly::Directory, ReadOnly::File),
                         ::testing::PrintToStringParamName());

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable, while "" sets it to an empty text. Only the name's pointer
    // is kept, so the name must outlive this object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string before the change, because setenv and unsetenv may invalidate what
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, which differs from having been
        // set to "".
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PlayerStore, theDataDirectoryFollowsXdgDataHomeElseHomeAndIsCreated) {
    TempDir dir;
    // Named strings rather than temporaries, because the table of cases keeps only a pointer to
    // their characters.
    const std::string xdg = (dir / "xdg").string();
    const std::string home = (dir / "home").string();
    struct Case {
        const char* xdgDataHome;  // null: unset
        fs::path expected;
    };
    // Only an absolute XDG_DATA_HOME is followed; unset, empty and relative values fall back to
    // ".local/share" under HOME.
    const Case cases[] = {
        {xdg.c_str(), dir / "xdg" / "quillmarsh"},
        {nullptr, dir / "home" / ".local" / "share" / "quillmarsh"},
        {"", dir / "home" / ".local" / "share" / "quillmarsh"},
        {"relative/data", dir / "home" / ".local" / "share" / "quillmarsh"},
    };
    ScopedEnv homeEnv("HOME", home.c_str());
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts from the original value.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgDataHome);
        std::error_code ignored;
        // The last three cases expect the same directory. Removing it first makes each one prove
        // that playerDataDir creates it, parents included.
        fs::remove_all(c.expected, ignored);
        EXPECT_EQ(playerDataDir(), c.expected) << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

}  // namespace
}  // namespace qm
