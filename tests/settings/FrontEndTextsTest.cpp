// Checks over the front end's eight text tables: every key in every language, no empty
// or broken text, a translation naming exactly the values of its English text, each
// text found through Localization, and the game's own tables left as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "SettingsTestSupport.h"
#include "TextChecks.h"
#include "settings/text/FrontEndTables.h"
#include "settings/text/Placeholders.h"
#include "settings/text/TextTables.h"

namespace qm::text {
namespace {

using test::decodeUtf8;
using test::FreshRun;
using test::Script;
using test::scriptOf;

struct Language {
    std::string_view name;
    std::span<const TextRow> (*frontEnd)();
    std::span<const TextRow> (*game)();
    Script script;
};

const Language kLanguages[] = {
    {"English", englishFrontEnd, englishTable, Script::Latin},
    {"Українська", ukrainianFrontEnd, ukrainianTable, Script::Cyrillic},
    {"русский", russianFrontEnd, russianTable, Script::Cyrillic},
    {"Español", spanishFrontEnd, spanishTable, Script::Latin},
    {"Português", portugueseFrontEnd, portugueseTable, Script::Latin},
    {"Indonesia", indonesianFrontEnd, indonesianTable, Script::Latin},
    {"中文", chineseFrontEnd, chineseTable, Script::Han},
    {"हिन्दी", hindiFrontEnd, hindiTable, Script::Devanagari},
};

std::vector<std::string_view> sortedKeys(std::span<const TextRow> rows) {
    std::vector<std::string_view> keys;
    for (const TextRow& row : rows) keys.push_back(row.key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string where(const Language& language, const TextRow& row) {
    return std::string(language.name) + " / " + std::string(row.key);
}

TEST(FrontEndTexts, everyLanguageHasTheEnglishKeysEachOnceAndNoneOfTheGames) {
    const std::vector<std::string_view> english = sortedKeys(englishFrontEnd());
    ASSERT_FALSE(english.empty());
    EXPECT_EQ(std::adjacent_find(english.begin(), english.end()), english.end()) << "a key written twice";
    for (std::string_view key : english) {
        EXPECT_TRUE(key.starts_with("ui.")) << key;
        EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
        })) << key;
    }
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(std::string(language.name));
        EXPECT_EQ(sortedKeys(language.frontEnd()), english);
        for (const TextRow& row : language.game()) {
            EXPECT_FALSE(std::binary_search(english.begin(), english.end(), row.key)) << row.key;
        }
    }
}

TEST(FrontEndTexts, everyTextIsOneTidyLineOfWellFormedUtf8) {
    for (const Language& language : kLanguages) {
        for (const TextRow& row : language.frontEnd()) {
            SCOPED_TRACE(where(language, row));
            const std::string_view t = row.text;
            ASSERT_FALSE(t.empty());
            EXPECT_TRUE(decodeUtf8(t).has_value()) << "not well-formed UTF-8";
            EXPECT_EQ(t.find_first_of("\n\r\t"), std::string_view::npos);
            EXPECT_NE(t.front(), ' ');
            EXPECT_NE(t.back(), ' ');
            EXPECT_EQ(t.find("  "), std::string_view::npos) << "a doubled blank";
        }
    }
}

TEST(FrontEndTexts, aTranslationNamesExactlyTheValuesOfItsEnglishText) {
    for (const Language& language : kLanguages) {
        for (const TextRow& row : language.frontEnd()) {
            SCOPED_TRACE(where(language, row));
            const auto english = std::find_if(englishFrontEnd().begin(), englishFrontEnd().end(),
                                              [&](const TextRow& r) { return r.key == row.key; });
            ASSERT_NE(english, englishFrontEnd().end());
            auto expected = placeholdersOf(english->text);
            auto actual = placeholdersOf(row.text);
            ASSERT_TRUE(expected.has_value()) << "a stray brace in the English text";
            ASSERT_TRUE(actual.has_value()) << "a stray brace or a misspelt placeholder";
            std::sort(expected->begin(), expected->end());
            std::sort(actual->begin(), actual->end());
            EXPECT_EQ(*actual, *expected);
        }
    }
}

// An English text pasted into a Cyrillic, Chinese or Hindi table shows no letter of that
// table's script; only the game's name is written in Latin letters everywhere, and the
// names printed in Latin letters on keys and gamepad buttons wherever they are sold.
TEST(FrontEndTexts, nonLatinTablesWriteEveryWordyTextInTheirScript) {
    constexpr std::string_view kNames[] = {
        "ui.game.title", "ui.ad.title",     "ui.key.enter", "ui.key.escape", "ui.key.backspace", "ui.key.tab",
        "ui.key.pageUp", "ui.key.pageDown", "ui.key.home",  "ui.key.end",    "ui.pad.back",      "ui.pad.start",
    };
    for (const Language& language : kLanguages) {
        if (language.script == Script::Latin) continue;
        for (const TextRow& row : language.frontEnd()) {
            if (std::find(std::begin(kNames), std::end(kNames), row.key) != std::end(kNames)) continue;
            SCOPED_TRACE(where(language, row));
            // The placeholders' names are not words the player reads.
            std::string shown(row.text);
            for (std::size_t open; (open = shown.find('{')) != std::string::npos;) {
                shown.erase(open, shown.find('}', open) + 1 - open);
            }
            const auto decoded = decodeUtf8(shown);
            ASSERT_TRUE(decoded.has_value());
            bool letters = false, inScript = false;
            for (char32_t c : *decoded) {
                const auto script = scriptOf(c);
                letters = letters || script.has_value();
                inScript = inScript || script == language.script;
            }
            EXPECT_TRUE(!letters || inScript);
        }
    }
}

TEST(FrontEndTexts, ukrainianAndRussianTextsUseOnlyTheirOwnAlphabet) {
    struct Alphabet {
        std::span<const TextRow> (*rows)();
        std::u32string foreign;
    };
    const Alphabet alphabets[] = {
        {ukrainianFrontEnd, U"ыЫэЭъЪёЁ"},
        {russianFrontEnd, U"іІїЇєЄґҐ"},
    };
    for (const Alphabet& a : alphabets) {
        for (const TextRow& row : a.rows()) {
            SCOPED_TRACE(std::string(row.key));
            const auto decoded = decodeUtf8(row.text);
            ASSERT_TRUE(decoded.has_value());
            for (char32_t c : *decoded) {
                EXPECT_EQ(a.foreign.find(c), std::u32string::npos) << "U+" << std::hex << static_cast<std::uint32_t>(c);
            }
        }
    }
}

// A fingerprint of a table's rows taken in key order (FNV-1a over each key and text), so
// that moving rows about keeps it and changing one character of a text does not.
std::uint64_t fingerprint(std::span<const TextRow> rows) {
    std::vector<TextRow> sorted(rows.begin(), rows.end());
    std::sort(sorted.begin(), sorted.end(), [](const TextRow& a, const TextRow& b) { return a.key < b.key; });
    std::uint64_t h = 0xcbf29ce484222325u;
    auto add = [&h](std::string_view s, unsigned char end) {
        for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
        h = (h ^ end) * 0x100000001b3u;
    };
    for (const TextRow& row : sorted) {
        add(row.key, 0x1f);
        add(row.text, 0x1e);
    }
    return h;
}

// The game's own texts are fixed; the front end's table is where new texts go.
TEST(FrontEndTexts, theGamesOwnTablesKeepEveryTextAsItWas) {
    // In the order of kLanguages.
    constexpr std::uint64_t kFingerprints[] = {
        0x6bebd629eefe3cdf, 0x9abc7b208f289842, 0x5ca5924aae057003, 0xba92f85f72146019,
        0x0bef01112ba02899, 0x3aeaccc1f8a0f114, 0xf5f443e5dd15675b, 0x9a1e7e4e6f348090,
    };
    static_assert(std::size(kFingerprints) == std::size(kLanguages));
    for (std::size_t i = 0; i < std::size(kLanguages); ++i) {
        EXPECT_EQ(fingerprint(kLanguages[i].game()), kFingerprints[i]) << kLanguages[i].name;
    }
}

struct FillCase {
    std::string_view text;
    std::vector<Placeholder> values;
    std::string_view expected;
};

TEST(FrontEndTexts, fillInPutsEachNamedValueInItsPlaceAndLeavesTheRestAsWritten) {
    const FillCase cases[] = {
        {"Best: {time}", {{"time", "01:38"}}, "Best: 01:38"},
        {"{difficulty} पर जीती", {{"difficulty", "कठिन"}}, "कठिन पर जीती"},
        {"{value} / {max}", {{"max", "20"}, {"value", "5"}}, "5 / 20"},
        {"{room} and {room}", {{"room", "2-A"}}, "2-A and 2-A"},
        // A name without a value stays, so the slip shows on screen.
        {"{first} to {last}: {action}", {{"last", "9"}, {"action", "cameras"}}, "{first} to 9: cameras"},
        // A value is never searched for names itself.
        {"{a}{b}", {{"a", "{b}"}, {"b", "x"}}, "{b}x"},
        // Braces that are no placeholder are plain text.
        {"{Time} {} {time {ti me} time}", {{"time", "x"}}, "{Time} {} {time {ti me} time}"},
        {"{time}", {{"time", "first"}, {"time", "second"}}, "first"},
        {"", {{"time", "x"}}, ""},
    };
    for (const FillCase& c : cases) {
        EXPECT_EQ(fillIn(c.text, c.values), c.expected) << c.text;
    }
}

TEST(FrontEndTexts, placeholdersOfRefusesAnyBraceOutsideAWellFormedName) {
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(placeholdersOf("Best: {time}"), Names{"time"});
    EXPECT_EQ(placeholdersOf("{a}{b}{a}"), (Names{"a", "b", "a"}));
    EXPECT_EQ(placeholdersOf("no value"), Names{});
    for (std::string_view broken : {"{Time}", "{}", "{time", "time}", "{ti me}", "{a}}", "{{a}", "{a1}"}) {
        EXPECT_FALSE(placeholdersOf(broken).has_value()) << broken;
    }
}

// Every front-end text is found in its own language, the game's texts beside them.
TEST_F(FreshRun, localizationFindsEveryFrontEndTextInItsLanguage) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(std::string(language.name));
        Parameters::reset();
        store = MemoryStore();
        const Localization& localization = startWithStored(language.name);
        for (const TextRow& row : language.frontEnd()) {
            EXPECT_EQ(localization.localize(row.key), row.text) << row.key;
        }
        for (const TextRow& row : language.game()) {
            EXPECT_EQ(localization.localize(row.key), row.text) << row.key;
        }
    }
}

}  // namespace
}  // namespace qm::text
