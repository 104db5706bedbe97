// The runner's script, parsed without playing anything: what a good line turns into,
// that every bad line is refused with a message that names it, and the order in which
// a script's actions play.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "play/Actions.h"

namespace qm::play {
namespace {

// Turns script lines into actions and checks either the action's fields or the refusal message.
// parseActionLine fills the Action it is given and returns a message only on failure, so a false
// result means success, and addLine and addScript report in the same way. Tables of lines drive
// the parameterized suites for good lines, kept arguments and bad lines. The tests after them
// build whole scripts, where actions are added first, put in order if needed, and then read back
// by index.
struct GoodLine {
    const char* line;
    double time;
    const char* verb;
    const char* text;  // the action as the trace gives it
    std::vector<std::string> paths;
};

// Each table row becomes a test of its own, so one bad row fails alone and the rest still run.
class GoodActionLine : public ::testing::TestWithParam<GoodLine> {};

TEST_P(GoodActionLine, parsesToItsTimeVerbAndTargets) {
    const GoodLine& c = GetParam();
    Action a;
    const auto why = parseActionLine(c.line, a);
    // Stops here on a refusal, since the fields of a refused action mean nothing, and prints the
    // parser's own message as the reason.
    ASSERT_FALSE(why) << *why;
    EXPECT_DOUBLE_EQ(a.time, c.time);
    // Has to be an assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(a.type, nullptr);
    EXPECT_EQ(a.type->verb, c.verb);
    // The text leaves out the time and the blanks around the action: "  7\t cam 4-C  " gives "cam
    // 4-C".
    EXPECT_EQ(a.text, c.text);
    // Compared in order. A verb whose button can be in more than one place lists several paths, as
    // close-level and back do, and one that taps no object by path, such as focus or snapshot,
    // lists none.
    EXPECT_EQ(a.paths, c.paths);
}

// The rows also fix how arguments become object names: difficulty 1 turns into Easy and 3 into
// Hard, night 7 into Night7, and slider Garry into GarrySlider. Times may use an exponent, so 1e1
// is 10. The language chosen is absent from the paths, which lead only to the language buttons.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodActionLine,
    ::testing::Values(
        GoodLine{"12.5 tap monitor", 12.5, "tap", "tap monitor", {"computer/MonitorButton"}},
        GoodLine{"0 tap left-door", 0, "tap", "tap left-door", {"Office/doorButtons/LeftDoorButton"}},
        GoodLine{"1 tap recharge", 1, "tap", "tap recharge", {"HUD/ChargeButton"}},
        GoodLine{"1 tap mask", 1, "tap", "tap mask", {"Office/GooseMask"}},
        GoodLine{"4 tap close-level",
                 4,
                 "tap",
                 "tap close-level",
                 {"VictoryScreen/CloseLevelButton", "endScreen/CloseLevelButton"}},
        GoodLine{"3 cam 2-B", 3, "cam", "cam 2-B", {"camMenu/Map/2-B"}},
        GoodLine{"  7\t cam 4-C  ", 7, "cam", "cam 4-C", {"camMenu/Map/4-C"}},
        // Object names hold spaces: the rest of the line is the path.
        GoodLine{"3 tap-path enemies/Bert Left Door",
                 3,
                 "tap-path",
                 "tap-path enemies/Bert Left Door",
                 {"enemies/Bert Left Door"}},
        GoodLine{"1e1 focus off", 10, "focus", "focus off", {}}, GoodLine{"2 snapshot", 2, "snapshot", "snapshot", {}},
        // The menus.
        GoodLine{"1 night 7", 1, "night", "night 7", {"canvas/Night7"}},
        GoodLine{"1 difficulty 1", 1, "difficulty", "difficulty 1", {"DifficultyButtons/Easy"}},
        GoodLine{"1 difficulty 3", 1, "difficulty", "difficulty 3", {"DifficultyButtons/Hard"}},
        GoodLine{"1 newspaper", 1, "newspaper", "newspaper", {"newspaper/StartNightButton"}},
        GoodLine{"1 endless", 1, "endless", "endless", {"canvas/Endless"}},
        GoodLine{"1 extras", 1, "extras", "extras", {"canvas/Extras"}},
        GoodLine{"1 custom", 1, "custom", "custom", {"canvas/Custom"}},
        GoodLine{"1 back", 1, "back", "back", {"CustomNightmareSettings/Back", "Back"}},
        GoodLine{"1 apply", 1, "apply", "apply", {"CustomNightmareSettings/Apply"}},
        GoodLine{"1 toggle Toys off", 1, "toggle", "toggle Toys off", {"CustomNightmareSettings/ToysToggle"}},
        GoodLine{"1 slider Garry 12", 1, "slider", "slider Garry 12", {"CustomNightmareSettings/GarrySlider"}},
        GoodLine{"1 language Español", 1, "language", "language Español", {"canvas/Language", "Language"}},
        GoodLine{"1 info Garry", 1, "info", "info Garry", {"Garry"}},
        GoodLine{"1 close-ad", 1, "close-ad", "close-ad", {}},
        GoodLine{"1 policy guard", 1, "policy", "policy guard", {}}));

// Fields that a line doesn't set are expected at their defaults: false, 0 and an empty name.
struct ArgumentCase {
    const char* line;
    bool flag;
    double number;
    const char* name;
};

class ActionArguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ActionArguments, areKeptForTheRun) {
    Action a;
    const auto why = parseActionLine(GetParam().line, a);
    ASSERT_FALSE(why) << *why;
    // All three fields are checked for every row, so an argument stored in the wrong field shows
    // up as well as one that is lost.
    EXPECT_EQ(a.flag, GetParam().flag);
    EXPECT_DOUBLE_EQ(a.numbers[0], GetParam().number);
    EXPECT_EQ(a.name, GetParam().name);
}

// The slider value -4 is kept as written, so parsing puts no lower limit of zero on it. Language
// names must come through byte for byte, whatever their script.
INSTANTIATE_TEST_SUITE_P(Lines, ActionArguments,
                         ::testing::Values(ArgumentCase{"1 toggle Bert on", true, 0, ""},
                                           ArgumentCase{"1 toggle Bert off", false, 0, ""},
                                           ArgumentCase{"1 slider Polly 3.5", false, 3.5, ""},
                                           ArgumentCase{"1 slider Polly -4", false, -4, ""},
                                           // Names as the list shows them, in any script.
                                           ArgumentCase{"1 language 中文", false, 0, "中文"},
                                           ArgumentCase{"1 language हिन्दी", false, 0, "हिन्दी"},
                                           ArgumentCase{"1 language Українська", false, 0, "Українська"},
                                           ArgumentCase{"1 policy idle", false, 0, "idle"}));

// Position numbers may be negative, as the third is here, while a negative fifth number is refused
// in the bad-line table.
TEST(RunnerScript, dragKeepsItsFiveNumbers) {
    Action a;
    ASSERT_FALSE(parseActionLine("2 drag 960 540 -100.5 540 0.25", a));
    // Exact comparison is fine here because 0.25 and -100.5 have exact binary forms.
    EXPECT_EQ(a.numbers, (std::array<double, 5>{960, 540, -100.5, 540, 0.25}));
}

// False is also what a line without a flag leaves behind, so the "on" half is the one that proves
// the word is stored.
TEST(RunnerScript, focusRemembersOnAndOff) {
    Action on, off;
    ASSERT_FALSE(parseActionLine("1 focus on", on));
    ASSERT_FALSE(parseActionLine("1 focus off", off));
    EXPECT_TRUE(on.flag);
    EXPECT_FALSE(off.flag);
}

struct BadLine {
    const char* line;
    // Where the fault is a word from the line, the quotes are part of the expected text, so the
    // message must quote that word and not merely contain it.
    const char* named;  // the part of the message that points at the fault
};

class BadActionLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadActionLine, isRefusedWithAMessageNamingTheFault) {
    Action a;
    const auto why = parseActionLine(GetParam().line, a);
    // A line wrongly accepted has no message to search, so the test must end before the optional
    // is read.
    ASSERT_TRUE(why) << GetParam().line;
    EXPECT_NE(why->find(GetParam().named), std::string::npos) << *why;
    // The message must stay on one line, because a script error puts the file name and line number
    // in front of it.
    EXPECT_EQ(why->find('\n'), std::string::npos);
}

// Words such as nan, inf and 0x10 are here because common number readers like strtod accept them,
// yet a script may not use them. A missing word is reported as an empty pair of quotes, as for "5
// tap". Language names are matched with their case, so "español" is refused although "Español" is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadActionLine,
    ::testing::Values(BadLine{"soon tap monitor", "\"soon\""}, BadLine{"-1 snapshot", "negative"},
                      BadLine{"nan snapshot", "\"nan\""}, BadLine{"inf snapshot", "\"inf\""},
                      BadLine{"0x10 snapshot", "\"0x10\""}, BadLine{"5", "no action"},
                      BadLine{"5 jump", "unknown action \"jump\""}, BadLine{"5 tap door", "\"door\""},
                      BadLine{"5 tap", "\"\""}, BadLine{"5 cam 9-Z", "\"9-Z\""}, BadLine{"5 cam", "room"},
                      BadLine{"5 focus maybe", "\"maybe\""}, BadLine{"5 drag 1 2 3", "five numbers"},
                      BadLine{"5 drag 1 2 x 4 1", "\"x\""}, BadLine{"5 drag 1 2 3 4 -1", "negative"},
                      BadLine{"5 snapshot now", "no arguments"}, BadLine{"5 tap-path", "path"},
                      BadLine{"5 tap-path a//b", "empty name"}, BadLine{"5 tap-path /a", "empty name"},
                      // The menus.
                      BadLine{"5 night 0", "\"0\""}, BadLine{"5 night 8", "\"8\""}, BadLine{"5 night 1.5", "\"1.5\""},
                      BadLine{"5 night", "1 to 7"}, BadLine{"5 difficulty 4", "\"4\""},
                      BadLine{"5 difficulty easy", "\"easy\""}, BadLine{"5 newspaper now", "no arguments"},
                      BadLine{"5 back 2", "no arguments"}, BadLine{"5 toggle Bert maybe", "\"maybe\""},
                      BadLine{"5 toggle Fool on", "\"Fool\""}, BadLine{"5 toggle Bert", "on or off"},
                      BadLine{"5 slider Toys 3", "\"Toys\""}, BadLine{"5 slider Bert many", "\"many\""},
                      BadLine{"5 slider Bert nan", "\"nan\""}, BadLine{"5 slider Bert", "a value"},
                      BadLine{"5 language Klingon", "\"Klingon\""}, BadLine{"5 language español", "\"español\""},
                      BadLine{"5 language", "language"}, BadLine{"5 info Fool", "\"Fool\""},
                      BadLine{"5 close-ad now", "no arguments"}, BadLine{"5 policy smart", "\"smart\""}));

// The text holds six lines: a comment, an empty one, one of blanks only, an action, an indented
// comment and a last action with no line end. Only the two actions may be counted.
TEST(RunnerScript, scriptSkipsBlankAndCommentLinesAndTakesWindowsLineEnds) {
    ActionScript actions;
    const auto why =
        actions.addScript("# a night\r\n\r\n  \n1 tap monitor\r\n  # indented comment\n2 snapshot", "s.txt");
    ASSERT_FALSE(why) << *why;
    ASSERT_EQ(actions.size(), 2u);
    // An exact match also shows that the carriage return before the line feed was dropped and did
    // not become part of the action.
    EXPECT_EQ(actions.action(0).text, "tap monitor");
    EXPECT_EQ(actions.action(1).text, "snapshot");
}

// A script is added whole or not at all. Its first line is good, but the fault in the third must
// keep that one out too, while the action added earlier stays.
TEST(RunnerScript, aBadScriptLineIsNamedByFileAndLineNumberAndAddsNothing) {
    ActionScript actions;
    ASSERT_FALSE(actions.addLine("9 snapshot"));
    const auto why = actions.addScript("1 tap monitor\n# fine\n2 tap telephone\n", "night.txt");
    ASSERT_TRUE(why);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The number is 3 because the comment line counts.
    EXPECT_EQ(why->rfind("night.txt:3: ", 0), 0u) << *why;
    EXPECT_NE(why->find("\"telephone\""), std::string::npos) << *why;
    // One and not two: "1 tap monitor" was parsed before the fault was reached and still must not
    // remain.
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions.action(0).text, "snapshot");
}

// Mixes addScript and addLine to show that ties follow the order of adding across all calls. The
// three actions at 5 seconds come from two scripts and must stay as snapshot, tap mask, focus off.
TEST(RunnerScript, actionsRunByTimeAndTiesInTheOrderGiven) {
    ActionScript actions;
    ASSERT_FALSE(actions.addScript("5 snapshot\n1 tap monitor\n5 tap mask\n", "s"));
    ASSERT_FALSE(actions.addLine("1 cam 2-B"));
    ASSERT_FALSE(actions.addScript("5 focus off\n0.5 tap recharge\n", "t"));
    // Called once after the last addition. Until then the list is in the order given, with the 0.5
    // second action last.
    actions.order();
    std::vector<std::string> order;
    // Builds a string of its own for each entry, so the list doesn't depend on an action that is
    // gone after the statement.
    for (std::size_t i = 0; i < actions.size(); ++i) order.emplace_back(actions.action(i).text);
    EXPECT_EQ(order, (std::vector<std::string>{"tap recharge", "tap monitor", "cam 2-B", "snapshot", "tap mask",
                                               "focus off"}));
}

TEST(RunnerScript, anActionPlaysAsItWasParsed) {
    // Kept as text and parsed again when it plays: the same action both times.
    ActionScript actions;
    ASSERT_FALSE(actions.addScript("2 drag 960 540 -100.5 540 0.25\n3 toggle Bert off\n4 language 中文\n", "s"));
    // order() isn't called, so the indexes follow the lines of the script.
    const Action drag = actions.action(0);
    EXPECT_DOUBLE_EQ(drag.time, 2);
    EXPECT_EQ(drag.type->verb, "drag");
    // The numbers have to survive being read a second time without any rounding, the negative one
    // included.
    EXPECT_EQ(drag.numbers, (std::array<double, 5>{960, 540, -100.5, 540, 0.25}));
    const Action toggle = actions.action(1);
    EXPECT_FALSE(toggle.flag);
    // The path is worked out again from the kept text, so it must match what the parser gives for
    // the line directly.
    EXPECT_EQ(toggle.paths, std::vector<std::string>{"CustomNightmareSettings/BertToggle"});
    // The name must come back whole although it isn't ASCII, so keeping the text may not cut or
    // convert its bytes.
    EXPECT_EQ(actions.action(2).name, "中文");
}

}  // namespace
}  // namespace qm::play
