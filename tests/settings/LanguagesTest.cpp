// The language table: each row is a language a player can pick and a first start can
// land on, and no two rows claim the same name, device language or recordings.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/Languages.h"

namespace qm {
namespace {

TEST(Languages, noTwoRowsShareANameADeviceLanguageOrAVoice) {
    std::set<std::string_view> names, voices;
    std::set<SystemLanguage> devices;
    for (const Language& language : languages()) {
        SCOPED_TRACE(std::string(language.name));
        EXPECT_TRUE(names.insert(language.name).second) << "a second row with this name";
        // Two rows in one folder would record their calls over each other's.
        EXPECT_TRUE(voices.insert(language.voice).second) << "a second row with the voice " << language.voice;
        EXPECT_FALSE(language.speaker.empty());
        for (SystemLanguage device : language.firstStartFor) {
            // The later row would never be a first start's choice.
            EXPECT_TRUE(devices.insert(device).second) << systemLanguageName(device) << " starts two languages";
        }
        EXPECT_FALSE(language.gameTexts().empty());
        EXPECT_FALSE(language.frontEndTexts().empty());
        EXPECT_EQ(languageNamed(language.name), &language);
    }
    EXPECT_EQ(languageNamed("english"), nullptr);
}

}  // namespace
}  // namespace qm
