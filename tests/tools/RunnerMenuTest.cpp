// The built program on the menus and on the nights' own events: the state fields each
// scene has, the menu actions along their main paths (what is locked stays locked), the
// custom-night panel, the language lists and the extras.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SimProcess.h"
#include "TraceReader.h"

namespace qm::test {
namespace {

// Drives the built program through timed --do actions and judges it by the JSON trace it prints,
// mostly by the state at the end, by snapshots taken on the way and by the "hit" of each action,
// which is null when the action reached nothing. Most checks come from tables of cases whose
// expected fields are written as JSON text. Each run goes through this helper, which also expects
// status 0 and an empty standard error, so an action that reaches nothing must still leave the run
// successful. Pointers from ofKind lead into the trace, so the returned trace has to outlive them.
ParsedTrace play(const std::vector<std::string>& args) {
    const SimResult r = runSim(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return ParsedTrace::of(r.out);
}

// Puts "--do" before each action and keeps their order: "1 custom" and "2 back" become --do "1
// custom" --do "2 back". The arguments are taken by value, so the caller's list stays as it was.
std::vector<std::string> withActions(std::vector<std::string> args, const std::vector<std::string>& actions) {
    for (const auto& a : actions) args.insert(args.end(), {"--do", a});
    return args;
}

// Every member of `expected` (JSON text of an object) as it is in `state`.
void expectFields(const Json& state, const char* expected) {
    // Only the members named in the expected text are compared; a case can leave out fields that
    // do not matter to it.
    for (const auto& [name, value] : JsonReader::parse(expected).members) {
        EXPECT_EQ(state[name], value) << name << " in " << state["scene"].text;
    }
}

// --- Which scene has which field ---------------------------------------------------------

struct FieldsCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // letters, digits and underscores, as GoogleTest demands.
    const char* what;
    std::vector<std::string> args;
    // Only a pointer is held, so the text must live as long as the tests do.
    const char* fields;  // the fields' values at the end, 1 s in
};

class RunnerSceneFields : public ::testing::TestWithParam<FieldsCase> {};

// Null means that the scene has no such field, while false, 0 or an empty text means that it has
// one with nothing to show yet. The cases depend on that difference.
TEST_P(RunnerSceneFields, areTheScenesOwnOrNull) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--until", "1"});
    // The temporary trace lives until the end of this statement, so its end state can be handed on
    // without a named variable.
    expectFields(play(args).end(), GetParam().fields);
}

// A piece of an object without its braces, to be joined by fields(). Commas inside the piece are
// written out here, the one between pieces is not.
constexpr const char* kNoMenu =
    R"("interactable":null,"newspaperShown":null,"newspaperPicture":null,"difficultyPanelShown":null,)"
    R"("customPanelShown":null,"extrasName":null,"extrasDescription":null,"extrasPicture":null,"finalTime":null)";
constexpr const char* kNoNightEvents = R"("camOpenedNumber":null,"suitShown":null,"ghostShown":null,"glassShown":null)";

// Joins the pieces into one object. The text is longer than the opening brace only after the first
// piece, so no comma comes before that one: "a":1 and "b":2 give {"a":1,"b":2}.
std::string fields(std::initializer_list<const char*> parts) {
    std::string out = "{";
    for (const char* p : parts) out += (out.size() > 1 ? "," : "") + std::string(p);
    return out + "}";
}

// Kept alive for the parameter table.
const std::string kNight1 = fields({R"("camOpenedNumber":0,"suitShown":null,"ghostShown":null,"glassShown":null)",
                                    kNoMenu, R"("banner":null,"interstitialShown":false,"clipboard":null)"});
// Night2 counts no redraws and has no picture of its own, so all four night fields are null.
const std::string kNight2 = fields({kNoNightEvents, kNoMenu});
// The suit belongs to this night but is not due after one second: false, not null. There is no
// redraw count here, because the suit comes by time.
const std::string kNight3 = fields({R"("camOpenedNumber":null,"suitShown":false,"ghostShown":null,"glassShown":null)"});
// This night and Night6 have a redraw count beside their picture, since the count is what brings
// the picture up.
const std::string kNight5 = fields({R"("camOpenedNumber":0,"suitShown":null,"ghostShown":false,"glassShown":null)"});
const std::string kNight6 = fields({R"("camOpenedNumber":0,"suitShown":null,"ghostShown":null,"glassShown":false)"});
// With no progress stored only entry 0 can be tapped. The "Hard" comes from the --difficulty
// argument of the StartScene case, so the two must change together.
const std::string kMenu =
    fields({kNoNightEvents,
            R"("interactable":[0],"newspaperShown":false,"newspaperPicture":null,"difficultyPanelShown":false,)"
            R"("customPanelShown":false,"extrasName":null,"finalTime":null,"language":"English","difficulty":"Hard",)"
            R"("banner":"BottomRight","interstitialShown":false,"energy":null)"});
// With ads failing, the same menu has no banner; only the ad fields are checked.
const std::string kMenuOffline = fields({R"("banner":null,"interstitialShown":false)"});
// The extras open on Bert without a tap, and their banner stands in another place than the menu's.
const std::string kExtras = fields({kNoNightEvents, R"("interactable":null,"extrasName":"Bert",)"
                                                    R"("extrasPicture":"Images/Info/Bert2","finalTime":null,)"
                                                    R"("banner":"BottomCenter")"});
// finalTime is an empty text, not null: the scene has the field, but no time has been reached.
const std::string kEndless = fields({kNoNightEvents, R"("interactable":null,"finalTime":"","extrasName":null)"});
const std::string kCustom = fields({kNoNightEvents, kNoMenu});

// The c_str() pointers stay valid because the strings are constants of this file and are never
// changed.
INSTANTIATE_TEST_SUITE_P(
    Scenes, RunnerSceneFields,
    ::testing::Values(FieldsCase{"Night1", {"--scene", "Night1"}, kNight1.c_str()},
                      FieldsCase{"Night2", {"--scene", "Night2"}, kNight2.c_str()},
                      FieldsCase{"Night3", {"--scene", "Night3"}, kNight3.c_str()},
                      FieldsCase{"Night5", {"--scene", "Night5"}, kNight5.c_str()},
                      FieldsCase{"Night6", {"--scene", "Night6"}, kNight6.c_str()},
                      FieldsCase{"StartScene", {"--scene", "StartScene", "--difficulty", "hard"}, kMenu.c_str()},
                      FieldsCase{"StartSceneOffline", {"--scene", "StartScene", "--ads", "fail"}, kMenuOffline.c_str()},
                      FieldsCase{"MenuExtras", {"--scene", "MenuExtras"}, kExtras.c_str()},
                      FieldsCase{"EndlessNight", {"--scene", "EndlessNight"}, kEndless.c_str()},
                      FieldsCase{"CustomNightmare", {"--scene", "CustomNightmare"}, kCustom.c_str()}),
    [](const auto& info) { return std::string(info.param.what); });

// --- The nights' own events -------------------------------------------------------------

// Opens the monitor at 1 s (one redraw) and then picks rooms, one redraw each, until the
// count is `redraws`, all before any bird moves; snapshots just before and at the last.
std::vector<std::string> redrawsUpTo(const char* scene, int redraws) {
    // Opening the monitor is redraw 1, which is why the loop starts at 2.
    std::vector<std::string> actions = {"1 tap monitor"};
    const char* rooms[] = {"cam 2-A", "cam 2-B"};
    double t = 1;
    for (int n = 2; n <= redraws; ++n) {
        t = 1 + 0.02 * n;
        // The two rooms alternate, so each tap picks another room than the tap before. For 100
        // redraws the last pick is at 1 + 0.02 * 100 = 3 s, with snapshots at 2.98 s and 3 s. The
        // steps must stay long enough for separate frames: if the last two picks shared one, both
        // snapshots would show the same count.
        actions.push_back(std::to_string(t) + " " + rooms[n % 2]);
        // A snapshot is taken at the end of its frame, after all of that frame's actions.
        if (n >= redraws - 1) actions.push_back(std::to_string(t) + " snapshot");
    }
    // The extra tenth of a second leaves room for the frame of the last pick and its snapshot.
    return withActions({"--scene", scene, "--until", std::to_string(t + 0.1)}, actions);
}

struct CountCase {
    // The redraw at which the picture must appear; one redraw earlier it must still be hidden.
    const char* scene;
    int redraws;
    const char* field;
};

class RunnerRedrawEvent : public ::testing::TestWithParam<CountCase> {};

// Checks both sides of the threshold, for Night5 at 99 and 100 redraws. The count is compared as
// well, so a tap that caused no redraw shows up as a wrong count and not just as a missing
// picture.
TEST_P(RunnerRedrawEvent, showsItsPictureAtItsRedraw) {
    const CountCase& c = GetParam();
    const ParsedTrace trace = play(redrawsUpTo(c.scene, c.redraws));
    const auto snapshots = trace.ofKind("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ((*snapshots[0])["camOpenedNumber"].number, c.redraws - 1);
    EXPECT_FALSE((*snapshots[0])[c.field].boolean);
    EXPECT_EQ((*snapshots[1])["camOpenedNumber"].number, c.redraws);
    EXPECT_TRUE((*snapshots[1])[c.field].boolean);
}

// Tests are named after the scene, so a second case for the same night would need another naming.
INSTANTIATE_TEST_SUITE_P(Nights, RunnerRedrawEvent,
                         ::testing::Values(CountCase{"Night5", 100, "ghostShown"},
                                           CountCase{"Night6", 150, "glassShown"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// The exact moment is not pinned: one snapshot is taken just before the window opens and one just
// after it closes. The check on isGameOver shows that the night is still running at the first of
// them.
TEST(RunnerNightEvents, theSuitShowsInItsWindow) {
    // Between 182 and 239 s; the guard keeps the night going that long.
    const ParsedTrace trace = play(
        {"--scene", "Night3", "--policy", "guard", "--until", "240", "--do", "181.9 snapshot", "--do", "240 snapshot"});
    const auto snapshots = trace.ofKind("snapshot");
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_FALSE((*snapshots[0])["isGameOver"].boolean);
    EXPECT_FALSE((*snapshots[0])["suitShown"].boolean);
    EXPECT_TRUE((*snapshots[1])["suitShown"].boolean);
}

// --- The main menu ------------------------------------------------------------------------

struct MenuCase {
    const char* what;
    // Passed as the stored MaxCompletedLevel, which decides what can be tapped.
    int maxCompleted;                  // stored before the menu starts
    std::vector<std::string> actions;  // from 1 s on
    const char* fields;                // at the end, 3 s in
};

class RunnerMenu : public ::testing::TestWithParam<MenuCase> {};

// Each case is one run from a fresh start scene, and only its end state is judged. An action must
// therefore come early enough to take effect before 3 s.
TEST_P(RunnerMenu, opensWhatTheProgressAllows) {
    const MenuCase& c = GetParam();
    const ParsedTrace trace = play(withActions(
        {"--scene", "StartScene", "--until", "3", "--set-int", "MaxCompletedLevel=" + std::to_string(c.maxCompleted)},
        c.actions));
    expectFields(trace.end(), c.fields);
}

// The locks are tested on both sides of their limits: night 2 at 0 and 1, endless at 6 and 7,
// custom at 7 and 8. The interactable entries run from 0 to the stored level, so 1 gives [0,1] and
// 8 gives 0 to 8. In the last case the open difficulty panel keeps the language list out of reach,
// so the language stays English.
INSTANTIATE_TEST_SUITE_P(
    Paths, RunnerMenu,
    ::testing::Values(
        MenuCase{"lockedNight", 0, {"1 night 2"}, R"({"scene":"StartScene","difficultyPanelShown":false})"},
        MenuCase{"nightTakesADifficulty",
                 1,
                 {"1 night 2"},
                 R"({"interactable":[0,1],"difficultyPanelShown":true,"newspaperShown":false})"},
        MenuCase{"difficultyOpensTheNewspaper",
                 1,
                 {"1 night 2", "2 difficulty 3"},
                 R"({"difficulty":"Hard","difficultyPanelShown":false,"newspaperShown":true,)"
                 R"("newspaperPicture":"Images/Newspapers/2","banner":null})"},
        MenuCase{"newspaperStartsTheNight",
                 1,
                 {"1 night 2", "1.5 difficulty 2", "2 newspaper"},
                 R"({"scene":"Night2","difficulty":"Normal","camOpenedNumber":null})"},
        MenuCase{"lockedEndless", 6, {"1 endless"}, R"({"scene":"StartScene"})"},
        MenuCase{"endless", 7, {"1 endless"}, R"({"scene":"EndlessNight","finalTime":""})"},
        MenuCase{"lockedCustom", 7, {"1 custom"}, R"({"customPanelShown":false})"},
        MenuCase{"custom", 8, {"1 custom"}, R"({"customPanelShown":true,"interactable":[0,1,2,3,4,5,6,7,8]})"},
        MenuCase{"backFromCustom", 8, {"1 custom", "2 back"}, R"({"customPanelShown":false})"},
        MenuCase{"extras",
                 0,
                 {"1 extras", "2 info Garry"},
                 R"({"scene":"MenuExtras","extrasName":"Garry","extrasPicture":"Images/Info/Garry2"})"},
        MenuCase{"backFromExtras", 0, {"1 extras", "2 back"}, R"({"scene":"StartScene","banner":"BottomRight"})"},
        MenuCase{"menuLanguage", 0, {"1 language 中文"}, R"({"language":"中文"})"},
        MenuCase{"languageListUnderThePanel",
                 0,
                 {"1 newspaper", "2 night 1", "2.5 language Español"},
                 R"({"language":"English","difficultyPanelShown":true})"}),
    [](const auto& info) { return std::string(info.param.what); });

// The action is still recorded, with a null hit. at(0) throws if it is not, so the test fails
// cleanly and does not read past an empty list.
TEST(RunnerMenu, languageOnANightHasNoListToReach) {
    const ParsedTrace trace = play({"--scene", "Night1", "--until", "1", "--do", "1 language Español"});
    EXPECT_TRUE(trace.ofKind("action").at(0)->operator[]("hit").isNull());
    EXPECT_EQ(trace.end()["language"].str(), "English");
}

// --- The custom-night panel -----------------------------------------------------------------

TEST(RunnerCustomPanel, appliesWhatTheTogglesAndSlidersShow) {
    // Level 8 is the least that unlocks the panel. The changes at 1.5 s share one time and are all
    // made before Apply at 2 s.
    const ParsedTrace trace =
        play(withActions({"--scene", "StartScene", "--until", "3", "--set-int", "MaxCompletedLevel=8"},
                         {"0.5 toggle Bert off",  // the panel is not up yet: nothing to reach
                          "1 custom", "1.5 toggle Bert off", "1.5 toggle Toys off",
                          "1.5 toggle Polly on",   // already on: left alone
                          "1.5 slider Garry 25",   // the slider stops at its end
                          "1.5 slider Polly 3.6",  // and moves in whole steps
                          "1.5 slider Ronald -2", "2 apply"}));
    const auto actions = trace.ofKind("action");
    // The indexes below follow the order of the list above, so an action added in the middle
    // shifts them.
    ASSERT_EQ(actions.size(), 9u);
    EXPECT_TRUE((*actions[0])["hit"].isNull());
    EXPECT_EQ((*actions[2])["hit"].str(), "CustomNightmareSettings/BertToggle");
    // The toggle is found although it is already on; that it was not flipped shows in PollyHere
    // staying 1 in the store.
    EXPECT_EQ((*actions[4])["hit"].str(), "CustomNightmareSettings/PollyToggle");
    EXPECT_EQ((*actions[5])["hit"].str(), "CustomNightmareSettings/GarrySlider");
    EXPECT_EQ((*actions[8])["hit"].str(), "CustomNightmareSettings/Apply");
    const Json& end = trace.end();
    EXPECT_EQ(end["scene"].str(), "CustomNightmare");
    // Garry's 25 is held to 20, Polly's 3.6 becomes 4 and Ronald's -2 becomes 0. Bert is switched
    // off but keeps the 5 of his untouched slider, so presence and difficulty are stored apart.
    expectFields(end["store"],
                 R"({"BertHere":0,"RonaldHere":1,"PollyHere":1,"GarryHere":1,"ToysHere":0,)"
                 R"("BertDifficult":5.0,"RonaldDifficult":0.0,"PollyDifficult":4.0,"GarryDifficult":20.0})");
}

// The same two kinds of action are tried on both sides of Back: "night 1" misses while the custom
// panel is up and hits afterwards, and the toggle misses once the panel is gone.
TEST(RunnerCustomPanel, standsInPlaceOfTheMenuPanelUntilBack) {
    // While the custom-night panel is up the menu panel is away, and once Back is tapped
    // the toggles are away with their panel.
    const ParsedTrace trace =
        play(withActions({"--scene", "StartScene", "--until", "3", "--set-int", "MaxCompletedLevel=8"},
                         {"1 custom", "1.5 night 1", "2 back", "2.5 toggle Bert off", "2.5 night 1"}));
    const auto actions = trace.ofKind("action");
    ASSERT_EQ(actions.size(), 5u);
    EXPECT_TRUE((*actions[1])["hit"].isNull());
    EXPECT_EQ((*actions[2])["hit"].str(), "CustomNightmareSettings/Back");
    EXPECT_TRUE((*actions[3])["hit"].isNull());
    EXPECT_EQ((*actions[4])["hit"].str(), "canvas/Night1");
    // The last tap did more than find its button: it opened the difficulty panel, so the menu
    // works again after Back.
    EXPECT_TRUE(trace.end()["difficultyPanelShown"].boolean);
}

}  // namespace
}  // namespace qm::test
