// Checks over the eight text tables that catch a copy-paste slip: a missing, doubled or
// misspelt key, a short text that differs from the agreed wording, a long text left
// empty, broken across lines, written in another language's script or not translated.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TextChecks.h"
#include "settings/text/TextTables.h"

namespace qm::text {
namespace {

using test::decodeUtf8;
using test::Script;
using test::scriptOf;

// One language's table as the checks see it. The position of a row in kTables doubles as the
// column index into ShortText::texts, so the two must be reordered together. The rows are reached
// through a function pointer, so a table is fetched when a check runs and not while kTables is set
// up.
struct Table {
    std::string_view name;
    std::span<const TextRow> (*rows)();
    Script script;
};

// In the order of the language lists; the columns of kShortTexts follow it.
const Table kTables[] = {
    {"English", englishTable, Script::Latin},      {"Українська", ukrainianTable, Script::Cyrillic},
    {"русский", russianTable, Script::Cyrillic},   {"Español", spanishTable, Script::Latin},
    {"Português", portugueseTable, Script::Latin}, {"Indonesia", indonesianTable, Script::Latin},
    {"中文", chineseTable, Script::Han},           {"हिन्दी", hindiTable, Script::Devanagari},
};
// Positions in kTables, to be changed whenever its rows move. kRussian also serves as a boundary:
// the row count check treats every table up to it as one that has the "4-A" row.
constexpr std::size_t kEnglish = 0, kUkrainian = 1, kRussian = 2, kChinese = 6;

// A key with its exact text in each table. An entry left off the end of the list becomes nullopt,
// which the checks read as "this table must not have the key".
struct ShortText {
    std::string_view key;
    // One per table; nullopt where the table has no row.
    std::array<std::optional<std::string_view>, 8> texts;
};

// The agreed wording of every room, night and menu text.
const ShortText kShortTexts[] = {
    {"1-A",
     {"1-A Scene", "1-A Сцена", "1-A Сцена", "1-A Escena", "1-A Cena", "1-A Tempat kejadian", "1-A 场景", "1-A दृश्य"}},
    {"1-B",
     {"1-B Scene 2", "1-B Сцена 2", "1-B Сцена 2", "1-B Escena 2", "1-B Cena 2", "1-B Adegan 2", "1-B 场景 2",
      "1-B दृश्य 2"}},
    {"2-A",
     {"2-A Main hall", "2-A Головний зал", "2-A Главный зал", "2-A el salón principal", "2-A O salão principal",
      "2-A Adegan ", "2-A 主厅", "2-A मुख्य हॉल"}},
    {"2-B",
     {"2-B Exit", "2-B Вихід", "2-B Выход", "2-B Entrada", "2-B Entrada", "2-B Pintu masuk", "2-B 入口", "2-B प्रवेश"}},
    {"3-A",
     {"3-A Pantry", "3-A Комора", "3-A Кладовая", "3-A Despensa", "3-A Despensa", "3-A Sepen", "3-A 储藏室",
      "3-A कोठार"}},
    {"3-B",
     {"3-B Storage", "3-B Склад", "3-B Склад", "3-B Almacenamiento", "3-B Armazenar", "3-B Penyimpanan", "3-B 贮存",
      "3-B भंडारण"}},
    {"4-A",
     {"4-A Room for defecation", "4-A Приміщення для дефекації", "4-A Помещение для дефекации", std::nullopt,
      std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
    {"4-B",
     {"4-B Kitchen", "4-B Кухня", "4-B Кухня", "4-B Cocina", "4-B Cozinha", "4-B Dapur", "4-B 厨房", "4-B रसोईघर"}},
    {"4-C",
     {"4-C Some room", "4-C Якась кімната", "4-C Какая-то комната", "4-C Algún tipo de habitación",
      "4-C Algum tipo de quarto", "4-C Beberapa jenis ruangan", "4-C 某种房间", "4-C किसी तरह का कमरा"}},
    {"1st night",
     {"1st Night", "1-а ніч", "1-я ночь", "1ra noche", "1ª noite", "malam pertama", "第一天晚上", "पहली रात"}},
    {"2nd night", {"2nd Night", "2-а ніч", "2-я ночь", "2da noche", "2ª Noite", "Malam ke-2", "第二晚", "दूसरी रात"}},
    {"3th night", {"3th Night", "3-я ніч", "3-я ночь", "3ra noche", "3ª Noite", "Malam ke-3", "第三晚", "तीसरी रात"}},
    {"4th night", {"4th Night", "4-а ніч", "4-я ночь", "4ta noche", "4ª Noite", "Malam ke-4", "第四晚", "चौथी रात"}},
    {"5th night", {"5th Night", "5-а ніч", "5-я ночь", "5ta noche", "5ª Noite", "Malam ke-5", "第五晚", "5वीं रात"}},
    {"6th night", {"6th Night", "6-а ніч", "6-я ночь", "6ta noche", "6ª Noite", "Malam ke-6", "第六晚", "छठी रात"}},
    {"7th night", {"7th Night", "7-а ніч", "7-я ночь", "7ma noche", "7ª Noite", "Malam ke-7", "第七晚", "7वीं रात"}},
    {"Endless Nightmare",
     {"Endless Nightmare", "Нескінченний кошмар", "Бесконечный кошмар", "Pesadilla sin fin", "Pesadelo sem fim",
      "mimpi buruk tak berujung", "无尽的噩梦", "अंतहीन दुःस्वप्न"}},
    {"info", {"Info", "Інформація", "Информация", "Información", "Informações", "Info", "信息", "जानकारी"}},
};

// These keys are required in every table, with no exception per language. Their wording is not
// pinned here; the checks below look at form, script, length and copies instead.
constexpr std::string_view kLongKeys[] = {
    "BertDescription",
    "RonaldDescription",
    "PollyDescription",
    "GarryDescription",
    "call1",
    "call2",
    "call3",
    "call4",
    "call5",
    "call6",
    "call7",
    "call8",
};

// Returns the first row with exactly this key, or nullptr. A doubled key would go unnoticed here,
// so the key check counts keys itself. The pointer refers to the row in the table, not to a copy.
const TextRow* findRow(std::span<const TextRow> rows, std::string_view key) {
    for (const TextRow& row : rows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

// Length in code points rather than bytes: "Aé中" counts 3 although it takes 6 bytes. Text that
// does not decode counts as 0.
std::size_t codePoints(std::string_view s) { return decodeUtf8(s).value_or(std::vector<char32_t>{}).size(); }

TEST(TextTables, everyTableHasExactlyItsKeysEachOnce) {
    for (std::size_t t = 0; t < std::size(kTables); ++t) {
        SCOPED_TRACE(std::string(kTables[t].name));
        // A multiset keeps a doubled key twice, so the comparison with the expected keys fails; a
        // plain set would swallow it.
        std::multiset<std::string_view> keys;
        for (const TextRow& row : kTables[t].rows()) keys.insert(row.key);

        std::multiset<std::string_view> expected(std::begin(kLongKeys), std::end(kLongKeys));
        for (const ShortText& s : kShortTexts) {
            if (s.texts[t]) expected.insert(s.key);
        }
        EXPECT_EQ(keys, expected);
        // 12 long keys and 18 short ones make 30; the five tables after the Russian one lack "4-A"
        // and have 29. The fixed numbers also catch a key dropped from both the tables and the
        // lists above, where the comparison alone would still agree.
        EXPECT_EQ(keys.size(), t <= kRussian ? 30u : 29u);
    }
}

TEST(TextTables, roomNightAndMenuTextsHaveTheAgreedWording) {
    for (std::size_t t = 0; t < std::size(kTables); ++t) {
        for (const ShortText& s : kShortTexts) {
            SCOPED_TRACE(std::string(kTables[t].name) + " / " + std::string(s.key));
            const TextRow* row = findRow(kTables[t].rows(), s.key);
            // Fails both ways: on a missing row and on a row where nullopt is agreed. Once it has
            // passed, a found row implies an agreed text, so reading the optional below is valid.
            ASSERT_EQ(row != nullptr, s.texts[t].has_value());
            if (row) {
                EXPECT_EQ(row->text, *s.texts[t]);
            }
        }
    }
}

TEST(TextTables, longTextsAreSingleParagraphsInTheirTablesScript) {
    // Indexed by the numeric value of Script, so the names must keep the order of that enum.
    constexpr const char* kScriptNames[] = {"Latin", "Cyrillic", "Han", "Devanagari"};
    for (const Table& table : kTables) {
        for (std::string_view key : kLongKeys) {
            SCOPED_TRACE(std::string(table.name) + " / " + std::string(key));
            const TextRow* row = findRow(table.rows(), key);
            ASSERT_NE(row, nullptr);
            EXPECT_FALSE(row->text.empty());
            EXPECT_EQ(row->text.find_first_of("\n\r\t"), std::string_view::npos);
            EXPECT_EQ(row->text.find("  "), std::string_view::npos) << "a doubled blank";

            const auto decoded = decodeUtf8(row->text);
            ASSERT_TRUE(decoded.has_value()) << "not well-formed UTF-8";
            // Only characters with a script are counted; digits, blanks and punctuation weigh
            // nothing. At least nine letters in ten must be in the table's script: with 200
            // letters, 180 pass (1800 >= 1800) and 179 fail (1790 < 1800). Multiplying both sides
            // avoids rounding.
            std::size_t letters = 0, inScript = 0;
            for (char32_t c : *decoded) {
                const auto script = scriptOf(c);
                if (!script) continue;
                ++letters;
                if (*script == table.script) ++inScript;
            }
            // Without this, a text with no letters would pass the share check as 0 >= 0.
            ASSERT_GT(letters, 0u);
            // Names such as "Quillmarsh" or "3-A" may stay in Latin letters.
            EXPECT_GE(inScript * 10, letters * 9)
                << inScript << " of " << letters << " letters are " << kScriptNames[static_cast<int>(table.script)];
        }
    }
}

// Both are Cyrillic: a Russian text pasted into the Ukrainian table, or the other way
// round, shows in letters the other alphabet does not have.
TEST(TextTables, ukrainianAndRussianTextsUseOnlyTheirOwnAlphabet) {
    // Pairs a table's position with the letters that must not occur in it. They are held as UTF-32
    // so that a search compares whole letters, not single UTF-8 bytes.
    struct Alphabet {
        std::size_t table;
        std::u32string foreign;
    };
    const Alphabet alphabets[] = {
        {kUkrainian, U"ыЫэЭъЪёЁ"},
        {kRussian, U"іІїЇєЄґҐ"},
    };
    for (const Alphabet& a : alphabets) {
        for (const TextRow& row : kTables[a.table].rows()) {
            SCOPED_TRACE(std::string(kTables[a.table].name) + " / " + std::string(row.key));
            const auto decoded = decodeUtf8(row.text);
            ASSERT_TRUE(decoded.has_value());
            for (char32_t c : *decoded) {
                // The cast prints the letter as a number, so a stray ы is reported as U+44b.
                EXPECT_EQ(a.foreign.find(c), std::u32string::npos) << "U+" << std::hex << static_cast<std::uint32_t>(c);
            }
        }
    }
}

// Compares the texts of one key across the tables, byte for byte; the set starts empty for each
// key. Short texts are left out because some agree rightly, such as "Info" in English and
// Indonesian.
TEST(TextTables, noLongTextIsCopiedFromAnotherTable) {
    for (std::string_view key : kLongKeys) {
        std::set<std::string_view> seen;
        for (const Table& table : kTables) {
            const TextRow* row = findRow(table.rows(), key);
            ASSERT_NE(row, nullptr) << table.name << " / " << key;
            EXPECT_TRUE(seen.insert(row->text).second) << table.name << " repeats another table's " << key;
        }
    }
}

TEST(TextTables, englishLongTextsAreAParagraphAndChineseOnesTheShortest) {
    for (std::string_view key : kLongKeys) {
        SCOPED_TRACE(std::string(key));
        const std::size_t english = codePoints(findRow(kTables[kEnglish].rows(), key)->text);
        // Both bounds are inclusive and count code points.
        EXPECT_GE(english, 180u);
        EXPECT_LE(english, 600u);

        const std::size_t chinese = codePoints(findRow(kTables[kChinese].rows(), key)->text);
        for (std::size_t t = 0; t < std::size(kTables); ++t) {
            // The comparison is strict, so the Chinese text would fail against itself.
            if (t == kChinese) continue;
            EXPECT_LT(chinese, codePoints(findRow(kTables[t].rows(), key)->text)) << "longer than " << kTables[t].name;
        }
    }
}

TEST(TextTables, theDecoderUsedByTheseChecksRefusesBrokenText) {
    // Covers sequences of one, two and three bytes.
    EXPECT_EQ(decodeUtf8("Aé中"), (std::vector<char32_t>{U'A', U'é', U'中'}));
    // In order: a lead byte with nothing after it, a three-byte sequence cut short, a lone
    // continuation byte, "/" (0x2F) stretched to two bytes, the surrogate U+D800, and a lead byte
    // that starts no valid sequence.
    for (std::string_view broken : {"\xC3", "\xE4\xB8", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF8\x88\x80\x80\x80"}) {
        EXPECT_FALSE(decodeUtf8(broken).has_value()) << broken.size();
    }
}

}  // namespace
}  // namespace qm::text
