// The desktop's folder of replays: every night is written whole beside the settings, the
// newest twenty are kept, nothing else in the folder is touched, and a folder that cannot
// be written to is told once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "replay/ReplayFolder.h"

namespace qm::replay {
namespace {

namespace fs = std::filesystem;

// Drives a ReplayFolder on a scratch directory and checks what is left on disk. keep hands a night
// over, flush waits until the nights handed over are dealt with, and files lists the kept replays,
// oldest first. Destroying the folder finishes pending writes too, so a test flushes or lets the
// object go before it looks. Trouble goes to the stream given to the constructor.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; remove_all clears what
        // an earlier run with the same id left.
        dir_ = fs::path(testing::TempDir()) / ("replays-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ReplayFolderTest, keepsTheNewestTwentyWholeAndTouchesNothingElse) {
    {
        std::ofstream(dir_ / "settings.sqlite3") << "the player's settings";
        std::ofstream(dir_ / "replay-notes.txt") << "a note";
    }
    // The name sorts before the real nights, so pruning would take it first if links counted as
    // replays.
    fs::create_symlink(dir_ / "settings.sqlite3", dir_ / "replay-00000000T000000.000Z-001.qmreplay");
    const fs::path staleTemp = dir_ / ".replay-20000101T000000.000Z-001.qmreplay.tmp";
    const fs::path freshTemp = dir_ / ".replay-20991231T000000.000Z-001.qmreplay.tmp";
    std::ofstream(staleTemp) << "left by a game that stopped";
    std::ofstream(freshTemp) << "another game writing now";
    // Makes this leftover two hours old, while freshTemp has just been written and may belong to a
    // running game.
    fs::last_write_time(staleTemp, fs::file_time_type::clock::now() - std::chrono::hours(2));

    std::ostringstream err;
    {
        ReplayFolder folder(dir_, err);
        for (int night = 1; night <= 25; ++night) folder.keep("night " + std::to_string(night));
        folder.flush();
        const auto files = folder.files();
        ASSERT_EQ(files.size(), ReplayFolder::kKeep);
        // 25 nights with 20 kept drops nights 1 to 5: files[0] is night 6 and files[19] is night
        // 25.
        for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(contents(files[i]), "night " + std::to_string(i + 6));
    }
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(contents(dir_ / "settings.sqlite3"), "the player's settings");
    EXPECT_EQ(contents(dir_ / "replay-notes.txt"), "a note");
    EXPECT_TRUE(fs::is_symlink(dir_ / "replay-00000000T000000.000Z-001.qmreplay"));
    EXPECT_FALSE(fs::exists(staleTemp));
    EXPECT_TRUE(fs::exists(freshTemp));
    for (const auto& entry : fs::directory_iterator(dir_)) {
        const auto perms = fs::symlink_status(entry.path()).permissions();
        if (entry.path().extension() == ".qmreplay" && !entry.is_symlink()) {
            EXPECT_EQ(perms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none) << entry.path();
        }
    }
}

TEST_F(ReplayFolderTest, aNightHandedOverIsWrittenBeforeTheFolderIsGone) {
    std::ostringstream err;
    { ReplayFolder(dir_, err).keep("the last night"); }
    // The first folder was a temporary and was never flushed, so its destructor must have finished
    // the write by now.
    ReplayFolder again(dir_, err);
    ASSERT_EQ(again.files().size(), 1u);
    EXPECT_EQ(contents(again.files().front()), "the last night");
}

TEST_F(ReplayFolderTest, aFolderThatCannotBeWrittenIsToldOnceAndTheGameGoesOn) {
    const fs::path blocked = dir_ / "not-a-folder";
    std::ofstream(blocked) << "a file where the folder should be";
    std::ostringstream err;
    {
        ReplayFolder folder(blocked, err);
        for (int night = 0; night < 3; ++night) folder.keep("a night");
        folder.flush();
        EXPECT_TRUE(folder.files().empty());
    }
    const std::string said = err.str();
    // Three nights failed but one line was written: the later failures stay silent.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot keep this night's replay in " + blocked.string()), std::string::npos) << said;
    EXPECT_EQ(contents(blocked), "a file where the folder should be");
}

}  // namespace
}  // namespace qm::replay
