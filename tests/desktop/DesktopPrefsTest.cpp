// The window's preferences file: read back as written, held to sane sizes, untouched
// by lines it does not know, and replaced whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "frontends/desktop/DesktopPrefs.h"

namespace qm::desktop {
namespace {

DesktopPrefs window(int width, int height, bool fullscreen) {
    DesktopPrefs p;
    p.width = width;
    p.height = height;
    p.fullscreen = fullscreen;
    return p;
}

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
    std::ostringstream err;
};

TEST_F(PrefsFile, aSavedWindowIsReadBackAndTheDirectoryIsMade) {
    const auto file = dir / "quillmarsh" / "desktop.ini";
    const DesktopPrefs saved = window(1600, 900, true);
    ASSERT_TRUE(saveDesktopPrefs(file, saved, err)) << err.str();
    EXPECT_EQ(loadDesktopPrefs(file, err), saved);
    // Nothing is left beside it.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path())) entries += (void(e), 1);
    EXPECT_EQ(entries, 1);
}

TEST_F(PrefsFile, aMissingFileGivesTheDefaultWindow) {
    EXPECT_EQ(loadDesktopPrefs(dir / "none.ini", err), DesktopPrefs{});
    EXPECT_TRUE(err.str().empty());
}

TEST_F(PrefsFile, aDirectoryInItsPlaceIsToldAndGivesTheDefaults) {
    std::filesystem::create_directories(dir / "desktop.ini");
    EXPECT_EQ(loadDesktopPrefs(dir / "desktop.ini", err), DesktopPrefs{});
    EXPECT_NE(err.str().find("not a file"), std::string::npos);
    EXPECT_FALSE(saveDesktopPrefs(dir / "desktop.ini", DesktopPrefs{}, err));
}

struct ParseCase {
    const char* text;
    DesktopPrefs expected;
};

const ParseCase kParse[] = {
    {"width=1024\nheight=600\nmode=windowed\n", window(1024, 600, false)},
    {"[window]\r\n width = 2000 \r\n height=1200\r\nmode=fullscreen\r\n", window(2000, 1200, true)},
    {"width=10\nheight=99999\n", window(DesktopPrefs::kMinWidth, DesktopPrefs::kMaxSide, false)},
    {"width=wide\nheight=\nmode=sideways\ncolour=red\n", {}},
    {"# a comment\nwidth=1300x\n", {}},
};

class PrefsText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PrefsText, readsWhatItKnowsAndKeepsDefaultsForTheRest) {
    EXPECT_EQ(parseDesktopPrefs(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Desktop, PrefsText, ::testing::ValuesIn(kParse),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(PrefsFile, everyOptionIsReadBackBesideTheWindow) {
    const auto file = dir / "desktop.ini";
    DesktopPrefs saved = window(1440, 810, false);
    saved.masterVolume = 0;
    saved.musicVolume = 37;
    saved.effectsVolume = 100;
    saved.captions = true;
    saved.reducedFlashing = true;
    saved.warningSeen = true;
    ASSERT_TRUE(saveDesktopPrefs(file, saved, err)) << err.str();
    EXPECT_EQ(loadDesktopPrefs(file, err), saved);
    // And each switch back off again, so no field is stuck on one value.
    saved.captions = false;
    saved.reducedFlashing = false;
    saved.warningSeen = false;
    saved.masterVolume = 64;
    ASSERT_TRUE(saveDesktopPrefs(file, saved, err)) << err.str();
    EXPECT_EQ(loadDesktopPrefs(file, err), saved);
}

TEST(DesktopOptionsText, offByDefaultAndBadValuesAreClampedOrIgnored) {
    const DesktopPrefs defaults;
    EXPECT_FALSE(defaults.captions);
    EXPECT_FALSE(defaults.reducedFlashing);
    EXPECT_FALSE(defaults.warningSeen);
    EXPECT_EQ(defaults.masterVolume, 100);

    const DesktopPrefs p = parseDesktopPrefs(
        "[options]\nmasterVolume=250\nmusicVolume=-7\neffectsVolume=loud\ncaptions=maybe\n"
        "reducedFlashing=on\nwarningSeen=true\n");
    EXPECT_EQ(p.masterVolume, DesktopPrefs::kMaxVolume);
    EXPECT_EQ(p.musicVolume, 0);
    EXPECT_EQ(p.effectsVolume, defaults.effectsVolume);  // not a number: the default stays
    EXPECT_FALSE(p.captions);
    EXPECT_TRUE(p.reducedFlashing);
    EXPECT_TRUE(p.warningSeen);
    // The window lines are untouched by the options.
    EXPECT_EQ(p.width, defaults.width);
    EXPECT_EQ(p.fullscreen, defaults.fullscreen);
}

TEST(DesktopPrefsPlace, followsXdgConfigHomeAndIgnoresARelativeOne) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string keep = oldXdg ? oldXdg : "";
    const char* oldHome = std::getenv("HOME");
    const std::string keepHome = oldHome ? oldHome : "";
    setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(desktopPrefsFile(), std::filesystem::path("/tmp/cfg/quillmarsh/desktop.ini"));
    setenv("XDG_CONFIG_HOME", "relative/cfg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(desktopPrefsFile(), std::filesystem::path("/home/player/.config/quillmarsh/desktop.ini"));
    if (oldXdg) setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    if (oldHome) setenv("HOME", keepHome.c_str(), 1);
    else unsetenv("HOME");
}

}  // namespace
}  // namespace qm::desktop
