// The device language as the first start sees it: locale codes onto our languages, the
// locale variables in their order of precedence, and the spelling of the languages.
#include "platform/services/DeviceLanguage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {
namespace {

using L = SystemLanguage;

// A locale code as the system may spell it and the language it must give.
struct LocaleCase {
    std::string_view locale;
    SystemLanguage expected;
};

// Both "_" and "-" separate the parts, and whatever follows "." or "@" is ignored:
// "en_GB.utf8@euro" is read as en and GB. Case does not matter for language codes ("EN-us"), but
// it does for the plain "C", as "c" is unknown. In "zh-yue-HK" the middle part names no script, so
// the region HK decides for Traditional. A separator with nothing before or after it makes the
// whole code unknown.
constexpr LocaleCase kLocales[] = {
    {"uk_UA.UTF-8", L::Ukrainian},
    {"uk", L::Ukrainian},
    {"ru", L::Russian},
    {"ru_RU.KOI8-R", L::Russian},
    {"es_MX", L::Spanish},
    {"es-419", L::Spanish},
    {"pt_BR", L::Portuguese},
    {"pt-PT", L::Portuguese},
    {"id_ID", L::Indonesian},
    {"in", L::Indonesian},
    {"in_ID.UTF-8", L::Indonesian},
    // Chinese: generic only when neither a script nor a one-script region says more.
    {"zh", L::Chinese},
    {"zh.UTF-8", L::Chinese},
    {"zh_CN", L::ChineseSimplified},
    {"zh_CN.GB18030", L::ChineseSimplified},
    {"zh-Hans", L::ChineseSimplified},
    {"zh_SG", L::ChineseSimplified},
    {"zh-Hans-HK", L::ChineseSimplified},  // the script decides over the region
    {"zh_TW", L::ChineseTraditional},
    {"zh-Hant", L::ChineseTraditional},
    {"zh_HK", L::ChineseTraditional},
    {"zh_MO", L::ChineseTraditional},
    {"zh-yue-HK", L::ChineseTraditional},
    {"zh_US", L::Chinese},
    {"hi_IN", L::Hindi},
    {"en_US.UTF-8", L::English},
    {"en_GB.utf8@euro", L::English},
    {"EN-us", L::English},
    {"fr", L::French},
    {"fr_CA.UTF-8", L::French},
    {"de_DE", L::German},
    {"it_IT", L::Italian},
    {"ja_JP.UTF-8", L::Japanese},
    {"ko_KR", L::Korean},
    {"pl_PL", L::Polish},
    {"tr_TR", L::Turkish},
    {"ar_EG", L::Arabic},
    {"C", L::English},
    {"C.UTF-8", L::English},
    {"POSIX", L::English},
    // Languages we have no name for, and what is no locale at all.
    {"nl_NL", L::Unknown},
    {"sr_RS@latin", L::Unknown},
    {"", L::Unknown},
    {"c", L::Unknown},
    {"e", L::Unknown},
    {"English_United States.1252", L::Unknown},
    {"en_", L::Unknown},
    {"_US", L::Unknown},
    {"en__US", L::Unknown},
    {"en US", L::Unknown},
    {"12_34", L::Unknown},
    {"\xC3\xA9s_ES", L::Unknown},
    {".UTF-8", L::Unknown},
    {"@", L::Unknown},
    {"-", L::Unknown},
};

TEST(DeviceLanguage, localeCodesNameTheirLanguage) {
    for (const LocaleCase& c : kLocales) {
        // Compares the names and not the values, so a failure prints readable languages; the
        // locale is added to tell which row failed.
        EXPECT_EQ(systemLanguageName(languageFromLocale(c.locale)), systemLanguageName(c.expected))
            << '"' << c.locale << '"';
    }
}

// The locale variables of a test, put back as they were afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    // The order is shared: EnvironmentCase::values and saved_ are read with the same index, so a
    // change here must be made there too.
    static constexpr const char* kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

    // Copies each value into a string, because the pointer from getenv may no longer hold once the
    // variable is changed. An unset variable is kept as nullopt, apart from one set to an empty
    // text.
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Runs after a failed test as well, so later tests in the process see the original
    // environment.
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) set(kVariables[i], saved_[i]);
    }

    // The 1 makes setenv replace an existing value. nullopt has to remove the variable, since
    // setting it to "" would be a different case, which the table tests on its own.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // One entry per name in kVariables, in that order; filled by SetUp and read by TearDown.
    std::vector<std::optional<std::string>> saved_;
};

struct EnvironmentCase {
    // Says what the row is about and is printed when it fails.
    const char* what;
    // LANGUAGE, LC_ALL, LC_MESSAGES, LANG; nullopt for unset.
    std::optional<std::string> values[4];
    SystemLanguage expected;
};

// The search stops at the first variable that holds anything, even when that names no language:
// LC_ALL "garbage" gives Unknown although LC_MESSAGES has ru_RU. Empty text does not count, so
// "::zh:en" skips two empty entries and gives Chinese, and ":" has no entry left and falls through
// to LANG.
const EnvironmentCase kEnvironments[] = {
    {"nothing set", {std::nullopt, std::nullopt, std::nullopt, std::nullopt}, L::Unknown},
    {"LANG alone", {std::nullopt, std::nullopt, std::nullopt, "uk_UA.UTF-8"}, L::Ukrainian},
    {"LC_MESSAGES over LANG", {std::nullopt, std::nullopt, "ru_RU", "en_US"}, L::Russian},
    {"LC_ALL over both", {std::nullopt, "es_ES", "ru_RU", "en_US"}, L::Spanish},
    {"LANGUAGE over everything", {"pt_BR", "es_ES", "ru_RU", "en_US"}, L::Portuguese},
    {"first entry of a LANGUAGE list", {"id_ID:en_US:ru", std::nullopt, std::nullopt, "ru"}, L::Indonesian},
    {"empty entries of a list are skipped", {"::zh:en", std::nullopt, std::nullopt, "ru"}, L::Chinese},
    {"an empty list counts as unset", {":", std::nullopt, std::nullopt, "hi_IN"}, L::Hindi},
    {"empty variables count as unset", {"", "", "", "fr_FR.UTF-8"}, L::French},
    {"C from LC_ALL is English", {std::nullopt, "C", std::nullopt, "ru_RU"}, L::English},
    {"the first set one wins even when unknown", {std::nullopt, "garbage", "ru_RU", "ru_RU"}, L::Unknown},
};

TEST_F(LocaleEnvironment, theFirstSetLocaleVariableNamesTheDeviceLanguage) {
    // Created once before the loop, so the test also requires language() to read the variables at
    // each call and not just at construction.
    EnvironmentDeviceLanguage device;
    for (const EnvironmentCase& c : kEnvironments) {
        // Sets or removes all four variables for each row, so nothing is left over from the row
        // before.
        for (std::size_t i = 0; i < std::size(kVariables); ++i) set(kVariables[i], c.values[i]);
        EXPECT_EQ(systemLanguageName(device.language()), systemLanguageName(c.expected)) << c.what;
    }
}

TEST(DeviceLanguage, languagesAreSpelledAsTheirEnumeratorsAndReadBack) {
    const std::vector<std::pair<SystemLanguage, std::string_view>> names = {
        {L::Unknown, "Unknown"},
        {L::English, "English"},
        {L::French, "French"},
        {L::German, "German"},
        {L::Italian, "Italian"},
        {L::Japanese, "Japanese"},
        {L::Korean, "Korean"},
        {L::Ukrainian, "Ukrainian"},
        {L::Russian, "Russian"},
        {L::Spanish, "Spanish"},
        {L::Portuguese, "Portuguese"},
        {L::Indonesian, "Indonesian"},
        {L::Chinese, "Chinese"},
        {L::ChineseSimplified, "ChineseSimplified"},
        {L::ChineseTraditional, "ChineseTraditional"},
        {L::Hindi, "Hindi"},
        {L::Polish, "Polish"},
        {L::Turkish, "Turkish"},
        {L::Arabic, "Arabic"},
    };
    // Every enumerator is listed: the enumeration is contiguous from Unknown to Arabic.
    ASSERT_EQ(names.size(), static_cast<std::size_t>(L::Arabic) + 1);
    // Checks both directions for each language, so two languages sharing a name would fail when
    // read back.
    for (const auto& [language, name] : names) {
        EXPECT_EQ(systemLanguageName(language), name);
        EXPECT_EQ(systemLanguageFromName(name), language) << name;
    }
    // Names are matched exactly: other case, a trailing space and locale codes are refused. The
    // result is then nullopt and not Unknown, because "Unknown" is itself a valid name that reads
    // back as a language.
    for (std::string_view unknown : {"", "english", "Chinese ", "Simplified Chinese", "zh"}) {
        EXPECT_EQ(systemLanguageFromName(unknown), std::nullopt) << '"' << unknown << '"';
    }
}

}  // namespace
}  // namespace qm
