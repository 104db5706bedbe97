// The desktop's device language: the first preferred locale that names a language we
// know, else the locale environment.
#include <gtest/gtest.h>

#include "frontends/desktop/SdlDeviceLanguage.h"

namespace qm::desktop {
namespace {

// Runs a table of preferred locale lists through languageFromPreferred, each with the language it
// should give, and a fixed language in place of the locale environment.
struct Case {
    std::vector<std::string> preferred;
    SystemLanguage expected;
};

class PreferredLocales : public ::testing::TestWithParam<Case> {};

TEST_P(PreferredLocales, pickTheFirstKnownLanguage) {
    // No row lists a Hindi locale, so a Hindi result can only come from this fallback: for the
    // empty list and for the one with no known language.
    const FixedDeviceLanguage fallback(SystemLanguage::Hindi);
    EXPECT_EQ(languageFromPreferred(GetParam().preferred, fallback), GetParam().expected);
}

// In the second row the unknown "xx" is passed over and does not end the search.
INSTANTIATE_TEST_SUITE_P(Desktop, PreferredLocales,
                         ::testing::Values(Case{{"uk_UA", "en_US"}, SystemLanguage::Ukrainian},
                                           Case{{"xx", "pt_BR"}, SystemLanguage::Portuguese},
                                           Case{{"zh_TW"}, SystemLanguage::ChineseTraditional},
                                           Case{{"zh"}, SystemLanguage::Chinese}, Case{{}, SystemLanguage::Hindi},
                                           Case{{"tlh", "??"}, SystemLanguage::Hindi}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace qm::desktop
