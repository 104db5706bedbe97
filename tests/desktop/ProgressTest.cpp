// The player's progress as the desktop shows and keeps it: locks on the entries not
// reached yet, a night's mark for each difficulty it was won on, the longest endless
// night under its button, and the words on the end screens, all in the player's
// language; the record goes to the desktop's preferences, never to the game's store.
#include <gtest/gtest.h>

#include "DesktopTestSupport.h"
#include "menus/EndlessGameController.h"
#include "office/GameController.h"
#include "settings/Localization.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm::test {
namespace {

constexpr const char* kGated[] = {"Night1", "Night2", "Night3",  "Night4", "Night5",
                                  "Night6", "Night7", "Endless", "Custom"};
constexpr const char* kMarks[] = {"WonEasy", "WonNormal", "WonHard"};

bool pictureOn(DesktopRig& rig, const std::string& path) {
    const Picture* p = rig.at(path).picture();
    return rig.at(path).activeInHierarchy() && p && p->enabled;
}

// Every value the game keeps in its own store.
std::vector<std::string> storedKeys(DesktopRig& rig) {
    std::vector<std::string> keys;
    for (const StoredEntry& e : rig.engine().services().store->entries()) keys.push_back(e.key);
    return keys;
}

TEST(Progress, aLockedEntryShowsALockAndNoMarksAndAnOpenOneItsMarks) {
    DesktopRig rig;
    rig.engine().services().store->setInt(keys::kMaxCompletedLevel, 2);  // nights 1 to 3 are open
    rig.start("StartScene");
    for (int i = 0; i < 9; ++i) {
        const std::string entry = std::string("canvas/") + kGated[i];
        const bool open = i <= 2;
        EXPECT_EQ(pictureOn(rig, entry + "/Lock"), !open) << entry;
        if (i == 7) continue;  // the endless night is never won, so it has no marks
        for (const char* mark : kMarks) EXPECT_EQ(pictureOn(rig, entry + "/" + mark), open) << entry << " " << mark;
    }
}

TEST(Progress, aWonNightLightsItsMarkForThatDifficultyOnlyAndIsKept) {
    DesktopRig rig;
    rig.start("StartScene");
    const auto before = rig.capture();

    Parameters::Difficulty = DifficultyLevel::Normal;
    rig.start("Night1");
    rig.at("GameController").script<GameController>()->victory();
    rig.frame();
    EXPECT_TRUE(rig.app().prefs().progress.wonOn(1, 1));

    rig.start("StartScene");
    const auto after = rig.capture();
    auto area = [&](const char* mark) { return rig.at(std::string("canvas/Night1/") + mark).screenRect(); };
    EXPECT_GT(rig.differing(before, after, area("WonNormal")), 0) << "the Normal mark lights up";
    EXPECT_EQ(rig.differing(before, after, area("WonEasy")), 0);
    EXPECT_EQ(rig.differing(before, after, area("WonHard")), 0);
    EXPECT_EQ(rig.differing(before, after, rig.at("canvas/Night3").screenRect()), 0) << "no other night changes";

    // Picking the night tells, under each difficulty, whether it was won on it.
    rig.clickOn("canvas/Night1");
    rig.frame();
    EXPECT_EQ(rig.at("DifficultyButtons/NormalNote").text()->text, "Won on Normal");
    EXPECT_EQ(rig.at("DifficultyButtons/EasyNote").text()->text, "Not won yet");
    EXPECT_EQ(rig.at("DifficultyButtons/HardNote").text()->text, "Not won yet");

    // The game's store holds its own keys only.
    for (const std::string& key : storedKeys(rig)) {
        EXPECT_TRUE(key == keys::kMaxCompletedLevel || key == keys::kLanguage) << key;
    }
}

// Ends an endless night at hour:min, as an attack does, and plays on to the end screen.
void endEndlessNightAt(DesktopRig& rig, int hour, int min) {
    rig.start("EndlessNight");
    auto& endless = *rig.at("GameController").script<EndlessGameController>();
    endless.hour = hour;
    endless.min = min;
    endless.startRoutine(endless.Attack("Bert"));
    rig.seconds(2.1);
}

TEST(Progress, theLongestEndlessNightIsShownUnderItsButtonInThePlayersLanguage) {
    DesktopRig rig;
    rig.start("StartScene");
    EXPECT_EQ(rig.at("canvas/BestEndless").text()->text, "") << "before any endless night";

    endEndlessNightAt(rig, 1, 38);
    EXPECT_EQ(rig.at("endScreen/FinalTimeText").text()->text, "01:38") << "the game's own text, as it sets it";
    endEndlessNightAt(rig, 0, 40);
    EXPECT_EQ(rig.app().prefs().progress.bestMinutes, 98) << "a shorter night beats nothing";

    Parameters::Localization().Language("русский");
    rig.start("StartScene");
    EXPECT_EQ(rig.at("canvas/BestEndless").text()->text, "Рекорд: 01:38");
}

struct EndWords {
    const char* scene;
    const char* screen;
    const char* language;
    const char* path;
    const char* expected;
};

void PrintTo(const EndWords& w, std::ostream* os) { *os << w.scene << " " << w.path << " in " << w.language; }

class EndScreenWords : public ::testing::TestWithParam<EndWords> {};

TEST_P(EndScreenWords, sayWhatTheButtonsDoAndWhatTheTimeIs) {
    const EndWords& w = GetParam();
    DesktopRig rig;
    Parameters::Localization().Language(w.language);
    rig.start(w.scene);
    rig.at(w.screen).show();
    rig.frame();
    EXPECT_EQ(rig.at(w.path).text()->text, w.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, EndScreenWords,
    ::testing::Values(EndWords{"Night2", "VictoryScreen", "русский", "VictoryScreen/CloseLevelButton/Label",
                               "Главное меню"},
                      EndWords{"Night2", "VictoryScreen", "Indonesia", "VictoryScreen/ShareButton/Label", "Bagikan"},
                      EndWords{"Night4", "endScreen", "Indonesia", "endScreen/CloseLevelButton/Label", "Menu utama"},
                      EndWords{"EndlessNight", "endScreen", "русский", "endScreen/TimeSurvived", "Вы продержались"},
                      EndWords{"EndlessNight", "endScreen", "Indonesia", "endScreen/ShareButton/Label", "Bagikan"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace qm::test
