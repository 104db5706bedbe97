// The game's command line: what each option asks for, and a one-line refusal for
// anything it does not know or cannot use.
#include <gtest/gtest.h>

#include "frontends/desktop/CommandLine.h"

namespace qm::desktop {
namespace {

// Runs parseCommandLine over two tables of argument lists, one it must accept and one it must
// refuse. An accepted row carries a function that inspects the parsed line; a refused row carries
// a piece of text its error must contain. Each table feeds its own parameterised test, so a new
// case is just a new row. Several rows come in pairs across the tables to pin a limit: seed
// 18446744073709551615 (2^64 - 1) is taken, while 18446744073709551616 is refused.
struct Accepted {
    std::vector<std::string> args;
    // A plain function pointer, so the lambdas in the table must capture nothing; all they know
    // comes from the parsed line.
    void (*check)(const CommandLine&);
};

// One row puts --nonsense after --help and still expects help: an unknown option there must not
// turn the request into a refusal.
const Accepted kAccepted[] = {
    {{},
     [](const CommandLine& l) {
         EXPECT_EQ(l.mode, RunMode::Play);
         // The optional is empty when neither option was given, which keeps "not asked" apart from
         // the false that --windowed stores.
         EXPECT_FALSE(l.fullscreen.has_value());
         EXPECT_FALSE(l.dev);
         EXPECT_FALSE(l.seed.has_value());
     }},
    {{"--seed", "18446744073709551615"}, [](const CommandLine& l) { EXPECT_EQ(l.seed, 18446744073709551615ull); }},
    {{"--replay", "night.qmreplay", "--seed", "3"},
     [](const CommandLine& l) {
         // A replay is still a normal run, with no mode of its own, and a seed beside it is no
         // error.
         EXPECT_EQ(l.mode, RunMode::Play);
         EXPECT_EQ(l.replay, "night.qmreplay");
     }},
    {{"--fullscreen", "--dev"},
     [](const CommandLine& l) {
         // Comparing the optional with true fails both when it is empty and when it holds false.
         EXPECT_EQ(l.fullscreen, true);
         EXPECT_TRUE(l.dev);
     }},
    {{"--fullscreen", "--windowed"}, [](const CommandLine& l) { EXPECT_EQ(l.fullscreen, false); }},
    {{"--renderer", "software", "--frames", "3"},
     [](const CommandLine& l) {
         EXPECT_EQ(l.renderer, RendererChoice::Software);
         EXPECT_EQ(l.frames, 3);
     }},
    {{"--version"}, [](const CommandLine& l) { EXPECT_EQ(l.mode, RunMode::Version); }},
    {{"--dev", "--help", "--nonsense"}, [](const CommandLine& l) { EXPECT_EQ(l.mode, RunMode::Help); }},
    {{"--screenshot", "out.png", "--scene", "Night1", "--script", "s.txt", "--at", "2.5", "--size", "1280x720"},
     [](const CommandLine& l) {
         EXPECT_EQ(l.mode, RunMode::Screenshot);
         EXPECT_EQ(l.screenshot, "out.png");
         EXPECT_EQ(l.scene, "Night1");
         EXPECT_EQ(l.script, "s.txt");
         EXPECT_DOUBLE_EQ(l.at, 2.5);
         // The one --size argument is split at the x: "1280x720" gives width 1280 and height 720.
         EXPECT_EQ(l.width, 1280);
         EXPECT_EQ(l.height, 720);
     }},
    {{"--screenshot", "out.png", "--scene", "Night1", "--seed", "0"},
     [](const CommandLine& l) { EXPECT_EQ(l.seed, 0u); }},
    {{"--screenshot", "a.png", "--scene", "StartScene", "--layout", "a.json", "--language", "русский", "--set-int",
      "MaxCompletedLevel=7", "--set-float", "BertDifficult=12.5", "--set-text", "Language=a=b", "--set-int", "X=-2"},
     [](const CommandLine& l) {
         EXPECT_EQ(l.layout, "a.json");
         EXPECT_EQ(l.language, "русский");
         // ASSERT rather than EXPECT, because the lines below index the list; on a wrong size it
         // leaves this lambda before they read past the end.
         ASSERT_EQ(l.settings.size(), 4u);  // in the order given, each as the option says
         EXPECT_EQ(l.settings[0].key, "MaxCompletedLevel");
         EXPECT_EQ(l.settings[0].value, StoredValue(std::int32_t{7}));
         // 12.5 has an exact binary form, so comparing floats for equality is sound here; a value
         // such as 0.1 would need its f suffix to match.
         EXPECT_EQ(l.settings[1].value, StoredValue(12.5f));
         EXPECT_EQ(l.settings[2].key, "Language");
         // Only the first = parts key from value: "Language=a=b" gives the key "Language" and the
         // text "a=b".
         EXPECT_EQ(l.settings[2].value, StoredValue(std::string("a=b")));
         EXPECT_EQ(l.settings[3].value, StoredValue(std::int32_t{-2}));
     }},
    {{"--screenshot", "a.png", "--scene", "StartScene", "--progress", "won.1=easy,hard  won.9=normal bestTime=98"},
     [](const CommandLine& l) {
         // The second argument is the difficulty's index: easy 0, normal 1, hard 2. So
         // "won.1=easy,hard" sets (1, 0) and (1, 2), and "won.9=normal" sets (9, 1). The two
         // spaces between the entries are deliberate input and must not upset the parsing.
         EXPECT_TRUE(l.progress.wonOn(1, 0) && l.progress.wonOn(1, 2) && l.progress.wonOn(9, 1));
         // Normal lies between the two difficulties listed for night 1, so this catches a parser
         // that fills the range from easy to hard.
         EXPECT_FALSE(l.progress.wonOn(1, 1));
         EXPECT_EQ(l.progress.bestMinutes, 98);
     }},
};

class CommandLineAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(CommandLineAccepts, whatItAskedFor) {
    const ParseResult r = parseCommandLine(GetParam().args);
    // Must stop the test here on a refusal, since the next line dereferences the optional; the
    // parser's own error is printed as the cause.
    ASSERT_TRUE(r.line.has_value()) << r.error;
    GetParam().check(*r.line);
}

// Tests are named by row index, as argument lists hold characters a test name can't. Case 0 is the
// empty command line; a row inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Desktop, CommandLineAccepts, ::testing::ValuesIn(kAccepted),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct Refused {
    std::vector<std::string> args;
    // What the user needs to see: the option at fault, the bad value ("vulkan"), or the option
    // that is missing, as when --scene comes without --screenshot.
    const char* mentions;
};

const Refused kRefused[] = {
    {{"--bogus"}, "--bogus"},
    {{"-x"}, "-x"},
    {{"--frames"}, "--frames"},
    {{"--frames", "0"}, "--frames"},
    {{"--renderer", "vulkan"}, "vulkan"},
    {{"--seed"}, "--seed"},
    {{"--seed", "-1"}, "-1"},
    {{"--seed", "18446744073709551616"}, "18446744073709551616"},
    {{"--seed", "12abc"}, "12abc"},
    {{"--seed", ""}, "--seed"},
    {{"--replay"}, "--replay"},
    {{"--replay", ""}, "--replay"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--replay", "night.qmreplay"}, "--replay"},
    {{"--screenshot", "a.png"}, "--scene"},
    {{"--scene", "Night1"}, "--screenshot"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--size", "12x12"}, "--size"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--size", "1280x"}, "--size"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--at", "-1"}, "--at"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--at", "nan"}, "--at"},
    {{"--layout", "a.json"}, "--screenshot"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--layout"}, "--layout"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--language", "Klingon"}, "Klingon"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--language", "english"}, "english"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--set-int", "A=1.5"}, "1.5"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--set-int", "A=99999999999"}, "99999999999"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--set-int", "=1"}, "KEY=VALUE"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--set-float", "A=fast"}, "fast"},
    {{"--screenshot", "a.png", "--scene", "Night1", "--set-text", "NoValue"}, "KEY=VALUE"},
    {{"--screenshot", "a.png", "--scene", "StartScene", "--progress", "won.1=easy won.2=often"}, "progress line 2"},
    {{"--progress", "won.1=easy"}, "--screenshot"},
};

class CommandLineRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(CommandLineRefuses, withOneLineThatNamesTheProblem) {
    const ParseResult r = parseCommandLine(GetParam().args);
    EXPECT_FALSE(r.line.has_value());
    // No row's text is empty, so a refusal with an empty error fails here too.
    EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
    // A newline at the very end counts as well, so the message must come without one.
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Desktop, CommandLineRefuses, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace qm::desktop
