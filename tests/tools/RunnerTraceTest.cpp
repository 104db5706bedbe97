// The built quillmarsh-sim program, run as a player or a bug report would run it: the
// golden trace, replays, every kind of bad input, taps on hidden and covered buttons,
// focus holding the game's time, the store, and what is heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SimProcess.h"
#include "TraceReader.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// The built program is run and judged by its exit status, its two output streams and the files it
// leaves. Runs meant to succeed mostly go through play, which expects status 0 and an empty error
// stream and parses the output into a trace; checks then pick lines by kind and time. Tests that
// need the raw bytes or a failing status call runSim themselves. Refused runs must end with status
// 2. Tables of cases drive the groups for bad input, the player's data directory, taps and device
// languages, and tests that need files make them in temporary directories.
ParsedTrace play(const std::vector<std::string>& args) {
    const SimResult r = runSim(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return ParsedTrace::of(r.out);
}

// The lines of one kind at one time of the runner's clock.
std::vector<const Json*> at(const ParsedTrace& trace, std::string_view kind, double t) {
    std::vector<const Json*> out;
    for (const Json* line : trace.ofKind(kind)) {
        // Times are compared with a tolerance far below the 1/60 s frame, so rounding is forgiven
        // but a neighbouring frame does not match.
        if (std::abs((*line)["t"].number - t) < 1e-9) out.push_back(line);
    }
    return out;
}

// --- The golden trace ------------------------------------------------------------------

const fs::path kGolden = QM_GOLDEN_DIR;

std::vector<std::string> goldenArgs() {
    return {"--scene", "Night1", "--until", "2", "--script", (kGolden / "office-script.txt").string()};
}

TEST(RunnerTrace, goldenTraceIsReproducedByteForByte) {
    const SimResult r = runSim(goldenArgs());
    ASSERT_EQ(r.status, 0) << r.err;
    // Comparing text and not parsed lines also catches a changed number format, key order or final
    // newline.
    EXPECT_EQ(r.out, readFile(kGolden / "office-trace.jsonl"));
}

TEST(RunnerTrace, theReferenceShowsTheGoldenScriptAndItsTrace) {
    // docs/runner.md quotes both files whole; a change to one must reach the other.
    const std::string docs = readFile(QM_RUNNER_DOCS);
    // Both files must appear in the page unbroken, down to blanks and line ends, for the search to
    // find them.
    EXPECT_NE(docs.find(readFile(kGolden / "office-script.txt")), std::string::npos);
    EXPECT_NE(docs.find(readFile(kGolden / "office-trace.jsonl")), std::string::npos);
}

TEST(RunnerTrace, everyLineIsJsonWithTimeAndKindAndTheEndComesLast) {
    const ParsedTrace trace = play(goldenArgs());
    ASSERT_GE(trace.lines.size(), 2u);
    double last = 0;
    for (const Json& line : trace.lines) {
        const std::vector<std::string> keys = line.keys();
        ASSERT_GE(keys.size(), 2u);
        EXPECT_EQ(keys[0], "t");
        EXPECT_EQ(keys[1], "kind");
        EXPECT_GE(line["t"].number, last);
        last = line["t"].number;
    }
    EXPECT_EQ(trace.lines.front()["kind"].str(), "scene");
    EXPECT_EQ(trace.ofKind("end").size(), 1u);
    EXPECT_EQ(trace.end()["kind"].str(), "end");
    EXPECT_EQ(trace.end()["reason"].str(), "until");
}

TEST(RunnerTrace, stateHasEveryFieldInItsOrder) {
    // With --until 0 the first frame is still played, so an action due at 0 s runs and leaves its
    // snapshot.
    const ParsedTrace trace = play({"--scene", "Night1", "--until", "0", "--do", "0 snapshot"});
    // The vectors are compared whole, so a new state field has to be added here at the place where
    // the trace prints it.
    const std::vector<std::string> fields = {"scene",
                                             "energy",
                                             "energyText",
                                             "clock",
                                             "hour",
                                             "min",
                                             "curCam",
                                             "camMenuIsOpen",
                                             "leftDoorClosed",
                                             "rightDoorClosed",
                                             "leftLightOn",
                                             "rightLightOn",
                                             "isGameOver",
                                             "victoryShown",
                                             "endScreenShown",
                                             "endPicture",
                                             "positions",
                                             "pollyPose",
                                             "cameraPictures",
                                             "officeEnemies",
                                             "cameraCaption",
                                             "transcript",
                                             "chargeInteractable",
                                             "leftDarkShown",
                                             "rightDarkShown",
                                             "doorButtonsShown",
                                             "camMenuShown",
                                             "whiteNoiseShown",
                                             "camOpenedNumber",
                                             "suitShown",
                                             "ghostShown",
                                             "glassShown",
                                             "interactable",
                                             "newspaperShown",
                                             "newspaperPicture",
                                             "difficultyPanelShown",
                                             "customPanelShown",
                                             "language",
                                             "difficulty",
                                             "extrasName",
                                             "extrasDescription",
                                             "extrasPicture",
                                             "finalTime",
                                             "banner",
                                             "interstitialShown",
                                             "clipboard",
                                             "store"};
    std::vector<std::string> snapshot = trace.ofKind("snapshot").at(0)->keys();
    // A snapshot starts with t and kind, which are skipped here; the end line has reason as a
    // third key and skips three. What remains must be the same state fields in both.
    EXPECT_EQ(std::vector<std::string>(snapshot.begin() + 2, snapshot.end()), fields);
    std::vector<std::string> end = trace.end().keys();
    ASSERT_EQ(end.at(2), "reason");
    EXPECT_EQ(std::vector<std::string>(end.begin() + 3, end.end()), fields);
}

TEST(RunnerTrace, fieldsTheSceneLacksAreNull) {
    const Json end = play({"--scene", "StartScene", "--until", "0.5"}).end();
    EXPECT_EQ(end["scene"].str(), "StartScene");
    // These belong to a night; the menu scene has nothing to fill them with, and they must read as
    // null there and not as zero or false.
    for (const char* field : {"energy", "clock", "curCam", "leftDoorClosed", "positions", "pollyPose", "cameraPictures",
                              "transcript", "whiteNoiseShown"}) {
        EXPECT_TRUE(end[field].isNull()) << field;
    }
    EXPECT_EQ(end["store"].type, Json::Type::Object);
}

// --- Replays ----------------------------------------------------------------------------

std::vector<std::string> busyNight(const std::string& seed) {
    // The night mixes lights, cameras, a recharge and snapshots so that a replay covers much of
    // the game. The monitor is tapped again at 30 s because, while open, it would cover the
    // recharge button tapped at 31 s.
    return {"--scene",      "Night2",
            "--seed",       seed,
            "--until",      "150",
            "--difficulty", "normal",
            "--do",         "10 tap left-light",
            "--do",         "12 tap left-light",
            "--do",         "20 tap monitor",
            "--do",         "21 cam 3-A",
            "--do",         "25 cam 1-B",
            "--do",         "30 tap monitor",
            "--do",         "31 tap recharge",
            "--do",         "40 snapshot",
            "--do",         "80 snapshot",
            "--do",         "120 snapshot"};
}

TEST(RunnerTrace, theSameSeedAndScriptReplayTheSameTrace) {
    const SimResult first = runSim(busyNight("7"));
    const SimResult second = runSim(busyNight("7"));
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    EXPECT_GT(ParsedTrace::of(first.out).ofKind("sound").size(), 10u);
    // The seed is what the night depends on: another one plays differently.
    EXPECT_NE(first.out, runSim(busyNight("8")).out);
}

// --- Bad input --------------------------------------------------------------------------

struct BadInput {
    const char* what;
    std::vector<std::string> args;  // "@name" is a file in the test's directory
    const char* named;              // what the message must mention
};

// The files the cases point at are made once before the first case and shared by all of them; the
// cases write nothing there themselves.
class RunnerBadInput : public ::testing::TestWithParam<BadInput> {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        // The comment in front counts as a line, so the unknown target stands on the third one and
        // the message must say bad.txt:3.
        writeFile(*dir_ / "bad.txt", "# fine\n1 tap monitor\n2 tap telephone\n");
        writeFile(*dir_ / "notadb.sqlite3", "these are my notes, not a database\n");
        fs::create_directory(*dir_ / "adir");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // The case table is built before SetUpTestSuite has made the directory, so it cannot hold real
    // paths. Here, with the directory in place, a leading '@' is exchanged for its path:
    // "@bad.txt" becomes bad.txt inside it. Other words, such as /dev/zero, pass unchanged.
    static std::vector<std::string> resolve(std::vector<std::string> args) {
        for (auto& a : args) {
            if (!a.empty() && a[0] == '@') a = (*dir_ / a.substr(1)).string();
        }
        return args;
    }
    static TempDir* dir_;
};
TempDir* RunnerBadInput::dir_ = nullptr;

TEST_P(RunnerBadInput, isRefusedWithOneLineAndStatusTwoBeforeAnythingPlays) {
    const SimResult r = runSim(resolve(GetParam().args));
    EXPECT_EQ(r.status, 2);
    // A played frame would have left trace lines here, so empty output shows the refusal came
    // first.
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    // The first newline must also be the last character, which means one complete line. The size
    // is at least 1 here thanks to the check above.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // Searching backward from position 0 can match just at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(r.err.rfind("quillmarsh-sim: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(GetParam().named), std::string::npos) << r.err;
}

// The base arguments are valid by themselves, so a refusal must come from what a case adds.
std::vector<std::string> night(std::vector<std::string> more) {
    std::vector<std::string> args = {"--scene", "Night1"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Some cases sit beyond a limit: 3000000000 exceeds the 32-bit maximum of 2147483647, 1e50 exceeds
// a float's range of about 3.4e38, and a frame of 1e-9 s over the default 400 s would take 400
// billion frames. /dev/zero would supply bytes without end if it were read as a script. In the
// balance cases --runs is given wherever another option is at fault, so that its absence is not
// what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerBadInput,
    ::testing::Values(
        BadInput{"no scene", {}, "--scene NAME is required"},
        BadInput{"unknown option", night({"--bogus", "1"}), "\"--bogus\""},
        BadInput{"stray word", night({"Night2"}), "\"Night2\""},
        BadInput{"missing value", {"--scene"}, "--scene needs a value"},
        BadInput{"unknown scene", {"--scene", "Nowhere"}, "\"Nowhere\""},
        BadInput{"negative seed", night({"--seed", "-1"}), "--seed \"-1\""},
        BadInput{"fractional seed", night({"--seed", "1.5"}), "--seed \"1.5\""},
        BadInput{"zero dt", night({"--dt", "0"}), "--dt \"0\""},
        BadInput{"nan dt", night({"--dt", "nan"}), "--dt \"nan\""},
        BadInput{"negative until", night({"--until", "-1"}), "--until \"-1\""},
        BadInput{"endless run", night({"--dt", "1e-9"}), "billion frames"},
        BadInput{"unknown difficulty", night({"--difficulty", "medium"}), "\"medium\""},
        BadInput{"setting without =", night({"--set-int", "A"}), "KEY=VALUE"},
        BadInput{"setting without key", night({"--set-int", "=3"}), "key is empty"},
        BadInput{"fractional int", night({"--set-int", "A=1.5"}), "\"1.5\""},
        BadInput{"int out of range", night({"--set-int", "A=3000000000"}), "\"3000000000\""},
        BadInput{"word for a real", night({"--set-float", "B=abc"}), "\"abc\""},
        BadInput{"real out of range", night({"--set-float", "B=1e50"}), "\"1e50\""},
        BadInput{"unknown language", night({"--device-language", "Klingon"}), "\"Klingon\""},
        BadInput{"missing script", night({"--script", "@none.txt"}), "cannot be read"},
        BadInput{"script is a directory", night({"--script", "@adir"}), "is a directory"},
        BadInput{"script is a device", night({"--script", "/dev/zero"}), "is a character device"},
        BadInput{"bad script line", night({"--script", "@bad.txt"}), "bad.txt:3: "},
        BadInput{"bad --do action", night({"--do", "1 tap nothing"}), "\"nothing\""},
        BadInput{"bad --do time", night({"--do", "later snapshot"}), "\"later\""},
        BadInput{"store is a directory", night({"--store", "@adir"}), "is a directory"},
        BadInput{"store is not a database", night({"--store", "@notadb.sqlite3"}), "not a settings database"},
        BadInput{"store cannot be made", night({"--store", "@missing/dir/s.sqlite3"}), "cannot be used"},
        BadInput{"unknown policy", night({"--policy", "smart"}), "--policy \"smart\""},
        BadInput{"unknown ads mode", night({"--ads", "maybe"}), "--ads \"maybe\""},
        BadInput{"bad menu action", night({"--do", "1 night 9"}), "\"9\""},
        BadInput{"runs without balance", night({"--runs", "5"}), "add --balance"},
        BadInput{"balance without runs", night({"--balance"}), "--runs N"},
        BadInput{"balance with a seed", night({"--balance", "--runs", "2", "--seed", "3"}), "--seed has no place"},
        BadInput{"balance with a script", night({"--balance", "--runs", "2", "--do", "1 snapshot"}),
                 "--do has no place"},
        BadInput{"balance with until", night({"--balance", "--runs", "2", "--until", "9"}), "--until has no place"},
        BadInput{"balance with a store", night({"--balance", "--runs", "2", "--store", "@s.sqlite3"}),
                 "--store has no place"},
        BadInput{"balance of the menu", {"--balance", "--scene", "StartScene", "--runs", "2"}, "\"StartScene\""},
        BadInput{"balance of no scene", {"--balance", "--scene", "Nowhere", "--runs", "2"}, "\"Nowhere\""},
        BadInput{"zero runs", night({"--balance", "--runs", "0"}), "--runs \"0\""},
        BadInput{"fractional runs", night({"--balance", "--runs", "1.5"}), "--runs \"1.5\""},
        BadInput{"zero jobs", night({"--balance", "--runs", "2", "--jobs", "0"}), "--jobs \"0\""},
        BadInput{"too many jobs", night({"--balance", "--runs", "2", "--jobs", "5000"}), "--jobs \"5000\""}),
    [](const ::testing::TestParamInfo<BadInput>& info) {
        // GoogleTest takes letters, digits and underscores in these names, so "zero dt" becomes
        // zero_dt and the '=' in "setting without =" becomes an underscore too. Two cases whose
        // names differ just in such characters would clash.
        std::string name = info.param.what;
        for (char& c : name) {
            // isalnum is undefined for a negative char, hence the cast.
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(RunnerTrace, aFileThatIsNotADatabaseIsLeftExactlyAsItWas) {
    TempDir dir;
    const fs::path notes = dir / "notes.txt";
    writeFile(notes, "these are my notes, not a database\n");
    // The --set-int gives the runner something to write, so an unchanged file is not just the
    // result of having nothing to store.
    const SimResult r = runSim({"--scene", "Night1", "--store", notes.string(), "--set-int", "A=1"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(readFile(notes), "these are my notes, not a database\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"notes.txt"});  // nothing moved aside or added
}

TEST(RunnerTrace, anUnknownSceneLeavesTheStoreFileUntouched) {
    TempDir dir;
    const fs::path file = dir / "s.sqlite3";
    const SimResult r = runSim({"--scene", "Nowhere", "--store", file.string(), "--set-int", "A=1"});
    EXPECT_EQ(r.status, 2);
    // SQLite creates a missing file when it first writes, so a file here would mean the store was
    // opened and filled before the scene's name was judged.
    EXPECT_FALSE(fs::exists(file));
}

struct PlayerDir {
    const char* what;
    std::vector<std::string> env;  // "@" stands for the test's directory
    const char* store;
};

class RunnerPlayerData : public ::testing::TestWithParam<PlayerDir> {};

TEST_P(RunnerPlayerData, theRunnerNeverUsesThePlayersDataDirectory) {
    TempDir dir;
    // The '@' may stand inside a word here, as in XDG_DATA_HOME=@/data, so it is searched for and
    // not just expected in front. The first one is replaced; no string in the table has two.
    auto resolve = [&](std::string s) {
        if (const auto at = s.find('@'); at != std::string::npos) s.replace(at, 1, dir.path().string());
        return s;
    };
    std::vector<std::string> env;
    for (const auto& e : GetParam().env) env.push_back(resolve(e));
    // The path @/other/../data needs the directory other to exist before the system can follow it.
    fs::create_directories(dir / "other");
    const SimResult r = runSim({"--scene", "Night1", "--until", "0", "--store", resolve(GetParam().store)}, env);
    EXPECT_EQ(r.status, 2) << r.out;
    EXPECT_NE(r.err.find("player's data directory"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "quillmarsh"));
    EXPECT_FALSE(fs::exists(dir / "home" / ".local"));
}

// The dotdot case names the data directory by a detour, so comparing the text of paths would miss
// it. In the home case XDG_DATA_HOME is empty, which counts as unset, and the place under HOME
// applies.
INSTANTIATE_TEST_SUITE_P(
    Places, RunnerPlayerData,
    ::testing::Values(
        PlayerDir{"xdg", {"XDG_DATA_HOME=@/data"}, "@/data/quillmarsh/settings.sqlite3"},
        PlayerDir{"dotdot", {"XDG_DATA_HOME=@/data"}, "@/other/../data/quillmarsh/mine.sqlite3"},
        PlayerDir{"home", {"XDG_DATA_HOME=", "HOME=@/home"}, "@/home/.local/share/quillmarsh/settings.sqlite3"}),
    [](const auto& info) { return std::string(info.param.what); });

// --- Taps -------------------------------------------------------------------------------

struct TapCase {
    const char* what;
    // Their times must lie before 1 s, as the test expects exactly one action line at 1 s.
    std::vector<std::string> before;  // actions before the tap at 1 s
    const char* tap;
    const char* hit;       // JSON: the path that received it, or null
    const char* field;     // a state field that shows whether the tap acted
    const char* expected;  // its JSON value just after
    bool heard;            // whether the tap makes a sound
};

class RunnerTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(RunnerTap, reachesTheTopmostTakerOrNothing) {
    const TapCase& c = GetParam();
    // The run ends at the tap's own time, so the end line shows the state just after it and later
    // events cannot blur the result.
    std::vector<std::string> args = {"--scene", "Night1", "--until", "1"};
    for (const auto& a : c.before) args.insert(args.end(), {"--do", a});
    args.insert(args.end(), {"--do", std::string("1 ") + c.tap});
    const ParsedTrace trace = play(args);

    const auto actions = at(trace, "action", 1);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ((*actions[0])["action"].str(), c.tap);
    EXPECT_EQ((*actions[0])["hit"], JsonReader::parse(c.hit));
    EXPECT_EQ(trace.end()[c.field], JsonReader::parse(c.expected));
    // Every sound at 1 s is counted, whoever plays it, so a quiet case needs a moment at which the
    // night itself makes none.
    EXPECT_EQ(at(trace, "sound", 1).empty(), !c.heard);
}

// A null hit means nothing took the tap. With the monitor open the hidden door button gives null,
// while a tap on recharge lands on camMenu, the panel in front: that is a hit, yet the button
// stays interactable and no sound comes. For taps with no effect the expected value is the state
// before them, such as curCam still "1-A".
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerTap,
    ::testing::Values(
        TapCase{"visibleDoorButton",
                {},
                "tap left-door",
                R"("Office/doorButtons/LeftDoorButton")",
                "leftDoorClosed",
                "true",
                true},
        TapCase{"roomButtonWithTheMonitorClosed", {}, "cam 2-B", "null", "curCam", R"("1-A")", false},
        TapCase{"doorButtonHiddenByTheMonitor",
                {"0.5 tap monitor"},
                "tap left-door",
                "null",
                "leftDoorClosed",
                "false",
                false},
        TapCase{"rechargeCoveredByTheMonitorPanel",
                {"0.5 tap monitor"},
                "tap recharge",
                R"("camMenu")",
                "chargeInteractable",
                "true",
                false},
        TapCase{"closeLevelBeforeTheNightEnds", {}, "tap close-level", "null", "scene", R"("Night1")", false},
        TapCase{"pathToNothing", {}, "tap-path Office/NoSuchThing", "null", "scene", R"("Night1")", false},
        TapCase{
            "anyObjectByPath", {}, "tap-path Office/GooseMask", R"("Office/GooseMask")", "scene", R"("Night1")", true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(RunnerTrace, aTapsWaitCountsFromTheFrameItCameIn) {
    // Recharge at 1 s waits 4.5 s on Easy: usable again at 5.5 s, not a frame earlier.
    const ParsedTrace trace = play({"--scene", "Night1", "--until", "6", "--do", "1 tap recharge", "--do",
                                    "5.48 snapshot", "--do", "5.5 snapshot"});
    // At 60 frames a second 5.5 s is frame 330, while 5.48 s falls between frames 328 and 329
    // (5.48 × 60 = 328.8), so the first snapshot is taken before the wait runs out.
    const auto snapshots = trace.ofKind("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_FALSE((*snapshots[0])["chargeInteractable"].boolean);
    EXPECT_TRUE((*snapshots[1])["chargeInteractable"].boolean);
}

// --- Focus ------------------------------------------------------------------------------

TEST(RunnerTrace, focusOffHoldsTheGamesTimeWhileTheRunnersClockGoesOn) {
    // Focus is away from 1 s to 31 s. Snapshots at 1.5 s and 30 s lie inside that gap and must
    // agree; the one at 33 s comes after two more seconds of game time.
    const ParsedTrace trace =
        play({"--scene", "Night1", "--until", "40", "--do", "1 focus off", "--do", "1.5 snapshot", "--do",
              "30 tap left-door", "--do", "30 snapshot", "--do", "31 focus on", "--do", "33 snapshot"});
    const auto snapshots = trace.ofKind("snapshot");
    ASSERT_EQ(snapshots.size(), 3u);
    const Json& early = *snapshots[0];
    const Json& late = *snapshots[1];
    const Json& after = *snapshots[2];
    EXPECT_EQ(early["clock"], late["clock"]);
    EXPECT_EQ(early["energy"].text, late["energy"].text);
    // The tap at 30 s was ignored: the door stays open and the action line has a null hit.
    EXPECT_FALSE(late["leftDoorClosed"].boolean);
    EXPECT_EQ((*at(trace, "action", 30)[0])["hit"].type, Json::Type::Null);
    EXPECT_NE(after["clock"], late["clock"]);
    EXPECT_LT(after["energy"].number, late["energy"].number);

    // The call comes 6 s of game time after the ring: 30 s later on the runner's clock.
    std::vector<double> calls;
    for (const Json* s : trace.ofKind("sound")) {
        // The key and its type are checked before str is called, so a sound line with no clip name
        // is passed over.
        if (s->has("clip") && (*s)["clip"].type == Json::Type::String && (*s)["clip"].str() == "audio/calls/call1") {
            calls.push_back((*s)["t"].number);
        }
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0], 36, 1e-9);
}

// --- Sounds, events and the store ------------------------------------------------------

TEST(RunnerTrace, soundsSayWhoPlayedAndWhetherTheyWereHeard) {
    const ParsedTrace trace = play({"--scene", "Night1", "--until", "28"});
    const auto ring = at(trace, "sound", 0);
    ASSERT_EQ(ring.size(), 1u);
    EXPECT_EQ((*ring[0])["clip"].str(), "audio/office/phone ring");
    EXPECT_EQ((*ring[0])["player"].str(), "GameController");
    EXPECT_TRUE((*ring[0])["heard"].boolean);
    // Bert's first move bursts static on the monitor, which is closed: nobody hears it.
    bool staticUnheard = false;
    for (const Json* s : at(trace, "sound", 27)) {
        if ((*s)["clip"].str() == "audio/office/static") {
            EXPECT_EQ((*s)["player"].str(), "camMenu/camView");
            staticUnheard = !(*s)["heard"].boolean;
        }
    }
    // The flag starts as false, so a missing static line fails the test just as a heard one does.
    EXPECT_TRUE(staticUnheard);
    const auto start = trace.ofKind("event");
    ASSERT_FALSE(start.empty());
    EXPECT_EQ((*start[0])["name"].str(), "Night start");
    EXPECT_EQ((*start[0])["values"].keys(), (std::vector<std::string>{"Night", "Difficulty"}));
}

TEST(RunnerTrace, storedValuesAreWrittenWithTheirTypes) {
    const SimResult r =
        runSim({"--scene", "Night1", "--until", "0", "--set-int", "A=3", "--set-float", "B=5", "--set-float", "C=nan",
                "--set-float", "D=0.1", "--set-float", "E=-inf", "--set-text", "F=h\xc3\xa9llo \"x\""});
    ASSERT_EQ(r.status, 0) << r.err;
    // An int prints as 3 and a whole float as 5.0, so the type can be told from the text. JSON has
    // no NaN or infinity, so those become null. The 0.1 comes out short, not as the 0.10000000149
    // that a float widened to double would give. Language was not passed in: the first start
    // stores it.
    EXPECT_NE(r.out.find(R"("store":{"A":3,"B":5.0,"C":null,"D":0.1,"E":null,"F":"héllo \"x\"","Language":"English"})"),
              std::string::npos)
        << r.out;
}

struct LanguageCase {
    const char* device;
    const char* stored;
};

class RunnerDeviceLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(RunnerDeviceLanguage, choosesTheFirstStartLanguageFromTheGivenDevice) {
    std::vector<std::string> args = {"--scene", "Night1", "--until", "0"};
    if (*GetParam().device) args.insert(args.end(), {"--device-language", GetParam().device});
    // The machine's own locale never counts.
    const SimResult r = runSim(args, {"LANG=uk_UA.UTF-8", "LC_ALL=uk_UA.UTF-8", "LANGUAGE=uk"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ParsedTrace::of(r.out).end()["store"]["Language"].str(), GetParam().stored);
}

// Hindi is a device language the option accepts, unlike the refused Klingon, yet the stored result
// is English. Spanish and Chinese are stored under their own names.
INSTANTIATE_TEST_SUITE_P(Languages, RunnerDeviceLanguage,
                         ::testing::Values(LanguageCase{"", "English"}, LanguageCase{"Spanish", "Español"},
                                           LanguageCase{"Chinese", "中文"}, LanguageCase{"Hindi", "English"}));

TEST(RunnerTrace, aStoreFileKeepsItsValuesForTheNextRun) {
    TempDir dir;
    const std::string file = (dir / "night.sqlite3").string();
    const SimResult first = runSim({"--scene", "Night1", "--until", "0", "--store", file, "--set-int",
                                    "MaxCompletedLevel=3", "--set-float", "BertDifficult=7.5"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The second run passes no settings, so the two values set before can come from the file
    // alone.
    const Json store = play({"--scene", "Night1", "--until", "0", "--store", file}).end()["store"];
    // Keys come out sorted by name, not in the order they were set, and Language was added by the
    // first start.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"BertDifficult", "Language", "MaxCompletedLevel"}));
    EXPECT_EQ(store["MaxCompletedLevel"].text, "3");
    EXPECT_EQ(store["BertDifficult"].text, "7.5");
}

}  // namespace
}  // namespace qm::test
