// Screenshot mode: its script, and a whole run that plays a scene to a time and writes
// the frame as a PNG file of the asked size, never over something that is not a file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cairo.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "frontends/desktop/DesktopGame.h"
#include "present/KeyMap.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/Screenshot.h"
#include "TraceReader.h"
#include "scenes/SoundCaptions.h"

namespace qm::desktop {
namespace {

// Checks the script reader on plain strings first, then whole runs through takeScreenshot. The run
// fixture gives a test its own temporary directory; the test writes a script there, fills in a
// CommandLine and hands it to shoot, which builds a fresh game and returns the exit code. What the
// runs of one test complain about gathers in a single stream, printed when a run fails
// unexpectedly and searched when a complaint is expected. Output files are read back from disk,
// the picture through cairo and the layout through the test JSON reader.
TEST(ScreenshotScript, readsEachActionInTimeOrder) {
    const ScriptParse p = parseScript(
        "# a night\n"
        "3 key Space\n"
        "\n"
        "0.5 tap Office/doorButtons/LeftDoorButton\r\n"
        "1 tap-path HUD/Transcript\n"
        "2 tap-at 960 540.5\n"
        "4 focus off\n");
    ASSERT_TRUE(p.error.empty()) << p.error;
    ASSERT_EQ(p.lines.size(), 5u);
    // The result is sorted by time, not by place in the text: the 0.5 line is written after the 3
    // line but comes first, and the 3 line ends up fourth. The note and the blank line leave no
    // entry, so seven lines of text give five.
    EXPECT_EQ(p.lines[0].action, ScriptLine::Action::TapPath);
    // This line of the script ends in \r\n, so an exact match also shows that the carriage return
    // does not stay in the path.
    EXPECT_EQ(p.lines[0].path, "Office/doorButtons/LeftDoorButton");
    EXPECT_EQ(p.lines[1].path, "HUD/Transcript");
    EXPECT_EQ(p.lines[2].action, ScriptLine::Action::TapAt);
    EXPECT_FLOAT_EQ(p.lines[2].point.y, 540.5f);
    EXPECT_EQ(p.lines[3].action, ScriptLine::Action::Key);
    EXPECT_EQ(p.lines[3].path, "Space");
    EXPECT_FALSE(p.lines[4].focus);
}

struct BadLine {
    const char* text;
    // Part of the expected error, not the whole message, so the rest of the wording may change.
    const char* says;
};

class ScreenshotScriptRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScreenshotScriptRefuses, namingTheLine) {
    const ScriptParse p = parseScript(std::string("1 key A\n") + GetParam().text + "\n");
    EXPECT_TRUE(p.lines.empty());
    EXPECT_NE(p.error.find("line 2"), std::string::npos) << p.error;
    EXPECT_NE(p.error.find(GetParam().says), std::string::npos) << p.error;
}

// Cases are named by index because their texts hold spaces and signs that GoogleTest does not
// accept in a test name.
INSTANTIATE_TEST_SUITE_P(Desktop, ScreenshotScriptRefuses,
                         ::testing::Values(BadLine{"soon tap A", "time"}, BadLine{"-1 tap A", "time"},
                                           BadLine{"2", "action"}, BadLine{"2 jump", "unknown action"},
                                           BadLine{"2 tap", "path"}, BadLine{"2 tap-at 1", "two numbers"},
                                           BadLine{"2 focus maybe", "on or off"}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

class ScreenshotRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep the directories apart when several tests run at
        // once in separate processes.
        dir =
            std::filesystem::temp_directory_path() / ("qm-shot-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Takes the request by value and builds a new game on each call, so a test can change one
    // field and shoot again with nothing left in memory from the run before.
    int shoot(CommandLine request) {
        DesktopGame game(PlayerFiles::Leave, err);
        // The game must outlive the call below: the setup's callback holds it by reference, and
        // the engine and resources passed on belong to it.
        ScreenshotSetup setup{present::gameKeyMap(), game.resources().picturePaths(), game.houseAds(), soundCaptions(),
                              [&game](DesktopApp& app) { game.attach(app); }};
        return takeScreenshot(game.engine(), game.resources(), request, std::move(setup), err);
    }
    std::filesystem::path dir;
    // Not cleared between calls of shoot, so in a test with several runs it holds the messages of
    // all of them.
    std::ostringstream err;
};

TEST_F(ScreenshotRun, playsTheSceneWithItsScriptAndWritesTheFrame) {
    // Both times lie before the 0.5 s at which the frame is taken; an action set later than that
    // could not show its effect in this run.
    std::ofstream(dir / "night.txt") << "0.2 key A\n0.3 tap camMenu/Map/1-A\n";
    CommandLine request;
    request.mode = RunMode::Screenshot;
    request.screenshot = dir / "night.png";
    request.scene = "Night1";
    request.script = dir / "night.txt";
    request.at = 0.5;
    request.width = 640;
    request.height = 360;
    ASSERT_EQ(shoot(request), 0) << err.str();
    // The room button is on the closed monitor: the run says so and goes on.
    EXPECT_NE(err.str().find("camMenu/Map/1-A"), std::string::npos);
    cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "night.png").c_str());
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // checked before the size means anything.
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 360);
    cairo_surface_destroy(png);
}

TEST_F(ScreenshotRun, writesTheFramesLayoutInTheAskedLanguageWithTheStoreAsAsked) {
    // The custom night's entry opens only once every night is won: the store is written
    // before the menu starts, or the tap finds it locked.
    std::ofstream(dir / "custom.txt") << "0.2 tap canvas/Custom\n";
    CommandLine request;
    request.mode = RunMode::Screenshot;
    request.screenshot = dir / "menu.png";
    request.scene = "StartScene";
    request.script = dir / "custom.txt";
    request.at = 0.5;
    request.width = 640;
    request.height = 360;
    request.layout = dir / "menu.json";
    request.language = "Українська";
    request.settings = {{"MaxCompletedLevel", std::int32_t{8}}};
    ASSERT_EQ(shoot(request), 0) << err.str();
    std::ifstream in(dir / "menu.json");
    std::stringstream text;
    text << in.rdbuf();
    const test::Json report = test::JsonReader::parse(text.str());
    ASSERT_EQ(report.type, test::Json::Type::Array);
    // Returns the first item with exactly this path, or null when there is none. The pointer leads
    // into report and is good only while that lives.
    auto find = [&](std::string_view path) -> const test::Json* {
        for (const test::Json& item : report.items) {
            if (item["path"].text == path) return &item;
        }
        return nullptr;
    };
    const test::Json* back = find("CustomNightmareSettings/Back");
    ASSERT_NE(back, nullptr) << "the custom panel is open";
    EXPECT_EQ((*back)["kind"].text, "picture");
    EXPECT_EQ((*back)["layer"].text, "scene");
    EXPECT_TRUE((*back)["control"].boolean);
    // Logical pixels, whatever the frame's size (here a third of them, so within three).
    ASSERT_EQ((*back)["rect"].items.size(), 4u);
    EXPECT_NEAR((*back)["rect"].items[0].number, 160, 3);
    EXPECT_NEAR((*back)["rect"].items[1].number, 900, 3);
    EXPECT_NEAR((*back)["rect"].items[2].number, 320, 3);
    EXPECT_EQ(find("canvas/Night1"), nullptr) << "the menu under the panel is hidden";
    const test::Json* banner = find("banner/1/text");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ((*banner)["kind"].text, "text");
    EXPECT_EQ((*banner)["layer"].text, "banner");
    EXPECT_EQ((*banner)["text"].text, "Quillmarsh — шукаємо нічного охоронця");
    EXPECT_TRUE((*banner)["fits"].boolean);
    ASSERT_EQ((*banner)["measured"].items.size(), 2u);
    // Compares the text's measured width with the width of its box, so the "fits" flag above is
    // backed by the numbers it should follow from.
    EXPECT_LE((*banner)["measured"].items[0].number, (*banner)["box"].items[2].number);
}

TEST_F(ScreenshotRun, refusesAnUnknownSceneABadScriptAndWritingOverADirectory) {
    CommandLine request;
    request.mode = RunMode::Screenshot;
    request.screenshot = dir / "x.png";
    request.scene = "Nowhere";
    // The exit code tells two kinds of failure apart: 2 for a request that cannot be played
    // (unknown scene, unusable script), 1 for an output that cannot be written.
    EXPECT_EQ(shoot(request), 2);
    request.scene = "StartScene";
    std::ofstream(dir / "bad.txt") << "later tap X\n";
    request.script = dir / "bad.txt";
    EXPECT_EQ(shoot(request), 2);
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here, so a run that simply opened its script would hang the test.
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);  // refused, never waited on
    request.script = dir / "pipe.txt";
    EXPECT_EQ(shoot(request), 2);
    // Drops the bad script so that the directory in the picture's place is the only thing left to
    // refuse; otherwise the run would still end with 2.
    request.script.clear();
    std::filesystem::create_directories(dir / "taken.png");
    request.screenshot = dir / "taken.png";
    EXPECT_EQ(shoot(request), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.png"));
    // The three refused requests all named x.png, so none of them may have left a file. This has
    // to be checked before the next run, which uses that name again.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    // The picture is written, but not a layout over a directory.
    request.screenshot = dir / "x.png";
    std::filesystem::create_directories(dir / "taken.json");
    request.layout = dir / "taken.json";
    EXPECT_EQ(shoot(request), 1);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.json"));
}

}  // namespace
}  // namespace qm::desktop
