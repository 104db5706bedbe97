// The window's preferences file: read back as written, held to sane sizes, untouched
// by lines it does not know, replaced whole, and a bad one told and kept aside.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "frontends/desktop/DesktopPrefs.h"

namespace qm::desktop {
namespace {

// Every field but these three stays at its default, so comparing a loaded result with this also
// shows that nothing else was changed.
DesktopPrefs window(int width, int height, bool fullscreen) {
    DesktopPrefs p;
    p.width = width;
    p.height = height;
    p.fullscreen = fullscreen;
    return p;
}

// Each test works on a path of its own under the temporary directory, named from the process id
// and the test name, so tests run side by side do not meet. SetUp clears that path but does not
// create it: a test that needs the directory makes it, which lets the first save show that it
// creates missing parents.
class PrefsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir =
            std::filesystem::temp_directory_path() / ("qm-prefs-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    // Gathers what every load and save in a test says, so a check on its whole text covers all the
    // calls made so far.
    std::ostringstream err;
};

TEST_F(PrefsFile, aSavedWindowIsReadBackAndTheDirectoryIsMade) {
    const auto file = dir / "quillmarsh" / "desktop.ini";
    const DesktopPrefs saved = window(1600, 900, true);
    ASSERT_TRUE(saveDesktopPrefs(file, saved, err)) << err.str();
    EXPECT_EQ(loadDesktopPrefs(file, err), saved);
    // Nothing is left beside it.
    int entries = 0;
    // The comma expression uses e only to keep the compiler from warning, then yields 1, so the
    // loop counts directory entries. Any working file left behind by the save would make the count
    // 2.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) entries += (void(e), 1);
    EXPECT_EQ(entries, 1);
}

TEST_F(PrefsFile, aMissingFileGivesTheDefaultWindow) {
    // Not even the parent directory exists here. A missing file is the ordinary first start, so it
    // must bring the defaults without a message.
    EXPECT_EQ(loadDesktopPrefs(dir / "none.ini", err), DesktopPrefs{});
    EXPECT_TRUE(err.str().empty());
}

TEST_F(PrefsFile, aDirectoryInItsPlaceIsToldAndGivesTheDefaults) {
    std::filesystem::create_directories(dir / "desktop.ini");
    EXPECT_EQ(loadDesktopPrefs(dir / "desktop.ini", err), DesktopPrefs{});
    EXPECT_NE(err.str().find("not a file"), std::string::npos);
    // Saving must report failure too, as a directory cannot be replaced by the file.
    EXPECT_FALSE(saveDesktopPrefs(dir / "desktop.ini", DesktopPrefs{}, err));
}

TEST_F(PrefsFile, aNamedPipeInItsPlaceIsRefusedUnopenedAndLeftAlone) {
    std::filesystem::create_directories(dir);
    const auto file = dir / "desktop.ini";
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    // If the pipe were opened after all, SIGALRM would end the process after 20 seconds instead of
    // leaving the run hanging.
    alarm(20);  // opening the pipe to read it would wait for a writer forever
    EXPECT_EQ(loadDesktopPrefs(file, err), DesktopPrefs{});
    // The whole message is compared, so it also shows that no aside name is given: unlike a bad
    // regular file, the pipe stays where it is.
    EXPECT_EQ(err.str(), "quillmarsh: " + file.string() + " is a named pipe, not a file; using the defaults\n");
    EXPECT_FALSE(saveDesktopPrefs(file, DesktopPrefs{}, err));
    // The alarm belongs to the process, so left running it would kill whichever later test was
    // under way.
    alarm(0);
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

struct BadFileCase {
    const char* name;
    // A std::string and not a C string, because the garbage case holds a zero byte.
    std::string bytes;
    DesktopPrefs expected;  // what the game goes on with
    const char* problem;    // part of the one line that tells it
    // GoogleTest finds this by argument-dependent lookup and prints the case's name, not its raw
    // bytes, which run to 70 KiB in one case.
    friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

DesktopPrefs withVolume(int master) {
    DesktopPrefs p;
    p.masterVolume = master;
    return p;
}

// Night 3 won on Easy and Hard, and an endless night of 98 minutes.
DesktopPrefs withProgress(DesktopPrefs p) {
    // The second argument is the difficulty: 0 is easy and 2 is hard, matching won.3=easy,hard in
    // the parse cases.
    p.progress.addWin(3, 0);
    p.progress.addWin(3, 2);
    p.progress.bestMinutes = 98;
    return p;
}

// The explicit length in the garbage case keeps the bytes after the embedded zero, where a plain
// conversion would stop at four, and the split literal keeps the E out of the hex escape. One bad
// line does not cost the good ones: masterVolume=40 survives captions=maybe. Progress is the
// exception, being taken whole or not at all: the night 1 win is given up along with the
// unreadable bestTime.
const BadFileCase kBadFiles[] = {
    {"garbage",
     std::string("\x7f"
                 "ELF\0\x02\x01 binary\n",
                 14),
     {},
     "line 1: not a setting"},
    {"wrongType", "[options]\nmasterVolume=loud\n", {}, "line 2: masterVolume has a value"},
    {"goodBesideBad", "masterVolume=40\ncaptions=maybe\n", withVolume(40), "line 2: captions"},
    {"badMode", "mode=sideways\n", {}, "line 1: mode"},
    {"tooBig", std::string(70 * 1024, '#'), {}, "holds more than 65536 bytes"},
    // A damaged record of the player's progress reads as none, never as a wrong one.
    {"damagedProgress", "[options]\nmasterVolume=40\n[progress]\nwon.1=easy\nbestTime=soon\n", withVolume(40),
     "the [progress] section from line 3: progress line 2 cannot be read"},
};

// PrefsFile is already a Test, so the parameter comes in through WithParamInterface; TestWithParam
// would bring in a second Test base.
class BadPrefsFile : public PrefsFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadPrefsFile, isToldOnceAndKeptAsideWhileTheGoodFileReplacesIt) {
    const BadFileCase& c = GetParam();
    // A parameterised test's name contains a slash, so the path is nested and needs its parents
    // made as well.
    std::filesystem::create_directories(dir);
    const auto file = dir / "desktop.ini";
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load.
    std::ofstream(file, std::ios::binary) << c.bytes;

    EXPECT_EQ(loadDesktopPrefs(file, err), c.expected);
    const std::string said = err.str();
    EXPECT_NE(said.find(c.problem), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(std::filesystem::exists(file));

    // The bad file is kept whole under its aside name, which the message gives.
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir)) aside.push_back(e.path());
    // Fatal on failure, since the checks below index aside[0].
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(aside[0].filename().string().starts_with("desktop.ini.corrupt-")) << aside[0];
    EXPECT_NE(said.find(aside[0].string()), std::string::npos) << said;
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);

    // Saving at exit writes a good file and leaves the kept one alone; it then reads cleanly.
    std::ostringstream later;
    // A fresh stream, as err already holds the complaint about the bad file; the last check then
    // covers only this save and load.
    ASSERT_TRUE(saveDesktopPrefs(file, c.expected, later)) << later.str();
    EXPECT_EQ(loadDesktopPrefs(file, later), c.expected);
    EXPECT_TRUE(std::filesystem::exists(aside[0]));
    EXPECT_EQ(later.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Desktop, BadPrefsFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFile, anUnreadableFileIsToldAndKeptAside) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads files whatever their permissions";
    std::filesystem::create_directories(dir);
    const auto file = dir / "desktop.ini";
    std::ofstream(file) << "width=1600\n";
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_EQ(loadDesktopPrefs(file, err), DesktopPrefs{});
    EXPECT_NE(err.str().find("Permission denied"), std::string::npos) << err.str();
    // Moving a file needs rights on its directory, not on the file, so even an unreadable one can
    // be set aside.
    EXPECT_FALSE(std::filesystem::exists(file));
}

struct ParseCase {
    const char* text;
    DesktopPrefs expected;
};

// Numbers out of range are clamped, so width=10 becomes kMinWidth and height=99999 becomes
// kMaxSide. Values that are not wholly numbers are dropped: 1300x leaves the default width, not
// 1300. Spaces around names and values, carriage returns and unknown names do no harm.
const ParseCase kParse[] = {
    {"width=1024\nheight=600\nmode=windowed\n", window(1024, 600, false)},
    {"[window]\r\n width = 2000 \r\n height=1200\r\nmode=fullscreen\r\n", window(2000, 1200, true)},
    {"width=10\nheight=99999\n", window(DesktopPrefs::kMinWidth, DesktopPrefs::kMaxSide, false)},
    {"width=wide\nheight=\nmode=sideways\ncolour=red\n", {}},
    {"# a comment\nwidth=1300x\n", {}},
    // Numbers beyond int are held at the nearer end, not dropped for the default.
    {"width=99999999999999999999\nheight=-99999999999\n",
     window(DesktopPrefs::kMaxSide, DesktopPrefs::kMinHeight, false)},
    {"masterVolume=-99999999999\nmusicVolume=99999999999\neffectsVolume=-0\nbrightness=101\n",
     [] {
         DesktopPrefs p;
         p.masterVolume = 0;
         p.musicVolume = DesktopPrefs::kMaxVolume;
         p.effectsVolume = 0;
         p.brightness = 100;
         return p;
     }()},
    {"brightness=dim\n", {}},
    // The progress is the [progress] section's alone; elsewhere its names mean nothing.
    {"[progress]\nwon.3=easy,hard\nbestTime=98\n[window]\nwidth=1024\nheight=600\n",
     withProgress(window(1024, 600, false))},
    {"won.3=easy,hard\nbestTime=98\n", {}},
};

class PrefsText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PrefsText, readsWhatItKnowsAndKeepsDefaultsForTheRest) {
    EXPECT_EQ(parseDesktopPrefs(GetParam().text), GetParam().expected);
}

// The index counts from 0, so case2 is the third row, and a row added in the middle renames those
// after it.
INSTANTIATE_TEST_SUITE_P(Desktop, PrefsText, ::testing::ValuesIn(kParse),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PrefsFile, everyOptionIsReadBackBesideTheWindow) {
    const auto file = dir / "desktop.ini";
    DesktopPrefs saved = window(1440, 810, false);
    // The three volumes differ from one another, so two keys swapped between writing and reading
    // would show.
    saved.masterVolume = 0;
    saved.musicVolume = 37;
    saved.effectsVolume = 100;
    saved.captions = true;
    saved.reducedFlashing = true;
    saved.warningSeen = true;
    saved.brightness = 80;
    saved = withProgress(saved);
    ASSERT_TRUE(saveDesktopPrefs(file, saved, err)) << err.str();
    EXPECT_EQ(loadDesktopPrefs(file, err), saved);
    // And each switch back off again, so no field is stuck on one value.
    saved.captions = false;
    saved.reducedFlashing = false;
    saved.warningSeen = false;
    saved.masterVolume = 64;
    saved.brightness = 0;
    // This save goes over an existing file, so a value surviving from the first one, such as a
    // master volume of 0 where 64 is due, would fail the comparison.
    ASSERT_TRUE(saveDesktopPrefs(file, saved, err)) << err.str();
    EXPECT_EQ(loadDesktopPrefs(file, err), saved);
}

TEST(DesktopOptionsText, offByDefaultAndBadValuesAreClampedOrIgnored) {
    const DesktopPrefs defaults;
    EXPECT_FALSE(defaults.captions);
    EXPECT_FALSE(defaults.reducedFlashing);
    EXPECT_FALSE(defaults.warningSeen);
    EXPECT_EQ(defaults.masterVolume, 100);
    EXPECT_EQ(defaults.brightness, 50);  // the frame as drawn

    const DesktopPrefs p = parseDesktopPrefs(
        "[options]\nmasterVolume=250\nmusicVolume=-7\neffectsVolume=loud\ncaptions=maybe\n"
        "reducedFlashing=on\nwarningSeen=true\n");
    EXPECT_EQ(p.masterVolume, DesktopPrefs::kMaxVolume);
    EXPECT_EQ(p.musicVolume, 0);
    EXPECT_EQ(p.effectsVolume, defaults.effectsVolume);  // not a number: the default stays
    EXPECT_FALSE(p.captions);
    // Both on and true switch an option on, while maybe above is neither and leaves captions at
    // its default.
    EXPECT_TRUE(p.reducedFlashing);
    EXPECT_TRUE(p.warningSeen);
    // The window lines are untouched by the options.
    EXPECT_EQ(p.width, defaults.width);
    EXPECT_EQ(p.fullscreen, defaults.fullscreen);
}

TEST(DesktopPrefsPlace, followsXdgConfigHomeAndIgnoresARelativeOne) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
    const std::string keep = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    // These checks are not fatal, so a failure still reaches the lines that restore the
    // environment for later tests.
    EXPECT_EQ(desktopPrefsFile(), std::filesystem::path("/tmp/cfg/quillmarsh/desktop.ini"));
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(desktopPrefsFile(), std::filesystem::path("/home/player/.config/quillmarsh/desktop.ini"));
    // The old pointer is tested only for null here, which tells a variable that was set but empty
    // from one that was not set at all.
    if (oldXdg) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
}  // namespace qm::desktop
