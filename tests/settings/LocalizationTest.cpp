// What the player reads for a key in each language, the first-start language choice and
// the language a player picks surviving a restart.
#include <string>
#include <string_view>
#include <vector>

#include "SettingsTestSupport.h"
#include "settings/Languages.h"
#include "settings/text/TextTables.h"

namespace qm {
namespace {

using test::FreshRun;

constexpr std::string_view kDefecation = "4-A Room for defecation";

struct LookupCase {
    std::string_view language;
    std::string_view key;
    std::string_view expected;
};

constexpr LookupCase kLookups[] = {
    // Five tables lack the room "4-A" and show its English name.
    {"Español", "4-A", kDefecation},
    {"Português", "4-A", kDefecation},
    {"Indonesia", "4-A", kDefecation},
    {"中文", "4-A", kDefecation},
    {"हिन्दी", "4-A", kDefecation},
    // The other three have their own row.
    {"English", "4-A", kDefecation},
    {"Українська", "4-A", "4-A Приміщення для дефекації"},
    {"русский", "4-A", "4-A Помещение для дефекации"},
    // The Indonesian main hall keeps its trailing blank.
    {"Indonesia", "2-A", "2-A Adegan "},
    // Night keys are lower case and the third one is spelled "3th".
    {"English", "3th night", "3th Night"},
    {"English", "2nd night", "2nd Night"},
    {"English", "3rd night", ""},
    {"Español", "3rd night", ""},
    {"English", "3th Night", ""},
    // Keys are exact: no case folding, no trimming.
    {"English", "info", "Info"},
    {"Português", "info", "Informações"},
    {"English", "4-a", ""},
    {"English", "1-A ", ""},
    {"Español", " 1-A", ""},
    // The front end's texts: the third night's own label, and no text in a language
    // that is none of the eight.
    {"English", "ui.menu.night3", "3rd Night"},
    {"Español", "ui.menu.night3", "3ra noche"},
    {"Klingon", "ui.menu.night3", ""},
    {"", "ui.pause.resume", ""},
};

// Keys that no table has: the same empty text whatever the language.
constexpr std::string_view kKeysNoTableHas[] = {
    "Info", "Left Door", "Right Door", "call9", "call0", "3rd night", "", "garryBrecking",
};

TEST_F(FreshRun, eachKeyShowsItsTextOrTheEnglishOneOrNothing) {
    for (const LookupCase& c : kLookups) {
        SCOPED_TRACE(std::string(c.language) + " / \"" + std::string(c.key) + "\"");
        Parameters::reset();
        store = MemoryStore();
        EXPECT_EQ(startWithStored(c.language).localize(c.key), c.expected);
    }
}

TEST_F(FreshRun, aKeyThatNoTableHasIsEmptyInEveryLanguage) {
    Localization& l10n = startOn(SystemLanguage::English);
    for (std::string_view language : languageNames()) {
        l10n.Language(language);
        for (std::string_view key : kKeysNoTableHas) {
            SCOPED_TRACE(std::string(language) + " / \"" + std::string(key) + "\"");
            EXPECT_EQ(l10n.localize(key), "");
        }
    }
}

// Every row of every table reaches the player under its own language name, so no name
// is wired to another language's table.
TEST_F(FreshRun, everyLanguageNameShowsItsOwnTable) {
    const std::span<const text::TextRow> tables[] = {
        text::englishTable(),    text::ukrainianTable(),  text::russianTable(), text::spanishTable(),
        text::portugueseTable(), text::indonesianTable(), text::chineseTable(), text::hindiTable(),
    };
    Localization& l10n = startOn(SystemLanguage::English);
    for (std::size_t i = 0; i < languageNames().size(); ++i) {
        l10n.Language(languageNames()[i]);
        for (const text::TextRow& row : tables[i]) {
            SCOPED_TRACE(std::string(languageNames()[i]) + " / " + std::string(row.key));
            EXPECT_EQ(l10n.localize(row.key), row.text);
        }
    }
}

TEST_F(FreshRun, aStoredLanguageThatIsNoneOfTheEightShowsNothingAtAll) {
    const std::string_view names[] = {
        "", "english", "ENGLISH", "English ", " English", "Espanol", "Russian", "zh", "Klingon",
    };
    for (std::string_view name : names) {
        SCOPED_TRACE("stored \"" + std::string(name) + "\"");
        Parameters::reset();
        store = MemoryStore();
        Localization& l10n = startWithStored(name);
        EXPECT_EQ(l10n.Language(), name);
        for (const text::TextRow& row : text::englishTable()) {
            EXPECT_EQ(l10n.localize(row.key), "") << row.key;
        }
    }
}

TEST_F(FreshRun, theMenuListsTheEightLanguagesInOrder) {
    const std::vector<std::string_view> expected = {
        "English", "Українська", "русский", "Español", "Português", "Indonesia", "中文", "हिन्दी",
    };
    EXPECT_EQ(std::vector<std::string_view>(languageNames().begin(), languageNames().end()), expected);
}

struct FirstStartCase {
    SystemLanguage device;
    std::string_view stored;
    std::string_view info;  // what the "info" button then reads
};

constexpr FirstStartCase kFirstStarts[] = {
    {SystemLanguage::Ukrainian, "Українська", "Інформація"},
    {SystemLanguage::Russian, "русский", "Информация"},
    {SystemLanguage::Spanish, "Español", "Información"},
    {SystemLanguage::Portuguese, "Português", "Informações"},
    {SystemLanguage::Indonesian, "Indonesia", "Info"},
    {SystemLanguage::Chinese, "中文", "信息"},
    // Simplified and traditional Chinese as values of their own are not the generic one.
    {SystemLanguage::ChineseSimplified, "English", "Info"},
    {SystemLanguage::ChineseTraditional, "English", "Info"},
    // Hindi is only ever picked from a list.
    {SystemLanguage::Hindi, "English", "Info"},
    {SystemLanguage::English, "English", "Info"},
    {SystemLanguage::French, "English", "Info"},
    {SystemLanguage::German, "English", "Info"},
    {SystemLanguage::Italian, "English", "Info"},
    {SystemLanguage::Japanese, "English", "Info"},
    {SystemLanguage::Korean, "English", "Info"},
    {SystemLanguage::Polish, "English", "Info"},
    {SystemLanguage::Turkish, "English", "Info"},
    {SystemLanguage::Arabic, "English", "Info"},
    {SystemLanguage::Unknown, "English", "Info"},
};

TEST_F(FreshRun, theFirstStartStoresTheDevicesLanguageAndShowsItAtOnce) {
    for (const FirstStartCase& c : kFirstStarts) {
        SCOPED_TRACE(std::string(systemLanguageName(c.device)));
        Parameters::reset();
        store = MemoryStore();
        Localization& l10n = startOn(c.device);
        EXPECT_EQ(storedLanguage(), c.stored);
        EXPECT_EQ(l10n.Language(), c.stored);
        EXPECT_EQ(l10n.localize("info"), c.info);
    }
}

TEST_F(FreshRun, aStoredLanguageIsKeptWhateverTheDeviceSays) {
    const std::string_view names[] = {"English", "हिन्दी", "Klingon", ""};
    for (std::string_view name : names) {
        SCOPED_TRACE("stored \"" + std::string(name) + "\"");
        Parameters::reset();
        store = MemoryStore();
        store.setString(keys::kLanguage, name);
        EXPECT_EQ(startOn(SystemLanguage::Russian).Language(), name);
        EXPECT_EQ(storedLanguage(), name);
    }
}

TEST_F(FreshRun, aPickedLanguageIsStoredAtOnceAndIsThereOnTheNextStart) {
    Localization& l10n = startOn(SystemLanguage::Spanish);
    ASSERT_EQ(storedLanguage(), "Español");

    l10n.Language("हिन्दी");
    EXPECT_EQ(storedLanguage(), "हिन्दी");
    EXPECT_EQ(l10n.localize("info"), "जानकारी");

    // The device language only matters on the very first start.
    Localization& next = restartOn(SystemLanguage::Russian);
    EXPECT_EQ(next.Language(), "हिन्दी");
    EXPECT_EQ(next.localize("info"), "जानकारी");
    EXPECT_EQ(storedLanguage(), "हिन्दी");
}

TEST_F(FreshRun, pickingANameThatIsNoneOfTheEightBlanksTextsUntilARealOneIsPicked) {
    Localization& l10n = startOn(SystemLanguage::English);
    l10n.Language("Deutsch");
    EXPECT_EQ(storedLanguage(), "Deutsch");
    EXPECT_EQ(l10n.localize("1-A"), "");

    EXPECT_EQ(restartOn(SystemLanguage::English).localize("1-A"), "");
    Parameters::Localization().Language("русский");
    EXPECT_EQ(Parameters::Localization().localize("1-A"), "1-A Сцена");
}

TEST_F(FreshRun, settingTheCurrentLanguageAgainKeepsIt) {
    Localization& l10n = startOn(SystemLanguage::Portuguese);
    // The argument views the very text the setter replaces.
    l10n.Language(l10n.Language());
    EXPECT_EQ(l10n.Language(), "Português");
    EXPECT_EQ(storedLanguage(), "Português");
    EXPECT_EQ(l10n.localize("info"), "Informações");
}

TEST_F(FreshRun, aTranslatedTextStaysValidAfterTheLanguageAndTheRunEnd) {
    Localization& l10n = startOn(SystemLanguage::Ukrainian);
    const std::string_view shown = l10n.localize("call1");
    const std::string copy(shown);
    ASSERT_FALSE(copy.empty());

    l10n.Language("English");
    Parameters::reset();
    EXPECT_EQ(shown, copy);
}

}  // namespace
}  // namespace qm
