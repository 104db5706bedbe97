// The words on the main menu's screens: every control that was a picture alone says
// what it does, and every panel what it is, in the player's language.
#include <cctype>
#include <string>

#include "MenuTestSupport.h"
#include "settings/SettingsKeys.h"

namespace qm::test {
namespace {

struct Label {
    const char* language;
    const char* panel;  // shown before looking: "" for the menu itself
    const char* path;
    const char* expected;
};

void PrintTo(const Label& l, std::ostream* os) { *os << l.path << " in " << l.language; }

class MenuLabels : public MenuTest, public ::testing::WithParamInterface<Label> {};

TEST_P(MenuLabels, sayWhatTheyAreInThePlayersLanguage) {
    store.inner.setString(keys::kLanguage, GetParam().language);
    storeProgress(8);
    startScene("StartScene");
    if (*GetParam().panel) {
        object("canvas").hide();
        object(GetParam().panel).show();
    }
    EXPECT_EQ(text(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    StartScene, MenuLabels,
    ::testing::Values(
        // The third night says it the English way; the other languages as their tables.
        Label{"English", "", "canvas/Night3/Label", "3rd Night"},
        Label{"русский", "", "canvas/Night3/Label", "3-я ночь"},
        Label{"Indonesia", "", "canvas/Night3/Label", "Malam ke-3"}, Label{"English", "", "canvas/Title", "Quillmarsh"},
        Label{"English", "", "canvas/Custom/Label", "Custom Nightmare"},
        Label{"русский", "", "canvas/Custom/Label", "Свой кошмар"},
        Label{"Indonesia", "", "canvas/Custom/Label", "Mimpi buruk kustom"},
        Label{"русский", "DifficultyButtons", "DifficultyButtons/Title", "Выберите сложность"},
        Label{"Indonesia", "DifficultyButtons", "DifficultyButtons/EasyName", "Mudah"},
        Label{"русский", "DifficultyButtons", "DifficultyButtons/HardName", "Сложно"},
        Label{"русский", "CustomNightmareSettings", "CustomNightmareSettings/Title", "Свой кошмар"},
        Label{"Indonesia", "CustomNightmareSettings", "CustomNightmareSettings/ToysName", "Mainan"},
        Label{"русский", "CustomNightmareSettings", "CustomNightmareSettings/RonaldName", "Рональд"},
        Label{"русский", "CustomNightmareSettings", "CustomNightmareSettings/SliderHeading", "Агрессивность"},
        Label{"Indonesia", "CustomNightmareSettings", "CustomNightmareSettings/Apply/Label", "Mulai"},
        Label{"русский", "CustomNightmareSettings", "CustomNightmareSettings/Back/Label", "Назад"}),
    [](const auto& info) {
        std::string name = std::string(info.param.path) + "_" + std::to_string(info.index);
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

}  // namespace
}  // namespace qm::test
