/*
 * Holds the one table of languages and answers lookups in it: the names for a list, an entry by
 * name, and the entry for a device's language. The lookups walk the same static table in order, so
 * its order decides the order of the names and which entry is the fallback. The spans, pointers
 * and references handed out point into static storage and need no owner.
 */
#include "settings/Languages.h"

#include <algorithm>

#include "settings/text/FrontEndTables.h"

namespace qm {

// A new language is one more entry here, and the lookups below pick it up unchanged. English has
// to stay first, since firstStartLanguage() falls back to the front entry.
std::span<const Language> languages() {
    // Built on first use, when the first text is looked up.
    static const std::vector<Language> table = {
        {
            .name = "English",
            .gameTexts = text::englishTable,
            .frontEndTexts = text::englishFrontEnd,
            .voice = "en",
            .speaker = "en-us",
        },
        {
            .name = "Українська",
            .gameTexts = text::ukrainianTable,
            .frontEndTexts = text::ukrainianFrontEnd,
            .firstStartFor = {SystemLanguage::Ukrainian},
            .voice = "uk",
            .speaker = "uk",
        },
        {
            .name = "русский",
            .gameTexts = text::russianTable,
            .frontEndTexts = text::russianFrontEnd,
            .firstStartFor = {SystemLanguage::Russian},
            .voice = "ru",
            .speaker = "ru",
        },
        {
            .name = "Español",
            .gameTexts = text::spanishTable,
            .frontEndTexts = text::spanishFrontEnd,
            .firstStartFor = {SystemLanguage::Spanish},
            .voice = "es",
            .speaker = "es",
        },
        {
            .name = "Português",
            .gameTexts = text::portugueseTable,
            .frontEndTexts = text::portugueseFrontEnd,
            .firstStartFor = {SystemLanguage::Portuguese},
            .voice = "pt",
            .speaker = "pt-br",
        },
        {
            .name = "Indonesia",
            .gameTexts = text::indonesianTable,
            .frontEndTexts = text::indonesianFrontEnd,
            .firstStartFor = {SystemLanguage::Indonesian},
            .voice = "id",
            .speaker = "id",
        },
        {
            // Only the generic Chinese value: a device reporting simplified or traditional
            // Chinese as a value of its own starts in English.
            .name = "中文",
            .gameTexts = text::chineseTable,
            .frontEndTexts = text::chineseFrontEnd,
            .firstStartFor = {SystemLanguage::Chinese},
            .voice = "zh",
            // Read through Pinyin: the default Mandarin voice reads tone digits aloud.
            .speaker = "cmn-latn-pinyin",
        },
        {
            // Never a first start's choice: a player picks it from a list.
            .name = "हिन्दी",
            .gameTexts = text::hindiTable,
            .frontEndTexts = text::hindiFrontEnd,
            .voice = "hi",
            .speaker = "hi",
        },
    };
    return table;
}

// Position i here is the language at position i of languages(). The list is built once, from a
// table that does not change afterwards.
std::span<const std::string_view> languageNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        // The loop variable refers to the table's own entry, so the stored view does not dangle
        // once the loop ends.
        for (const Language& language : languages()) out.push_back(language.name);
        return out;
    }();
    return names;
}

// The match is exact, including case: "русский" is found, "Русский" is not. An unknown or empty
// name gives null, which the caller has to check.
const Language* languageNamed(std::string_view name) {
    for (const Language& language : languages()) {
        if (language.name == name) return &language;
    }
    return nullptr;
}

// The first entry listing the device's language wins. For Ukrainian, English is passed over
// because its list is empty, and the second entry matches.
const Language& firstStartLanguage(SystemLanguage device) {
    for (const Language& language : languages()) {
        const auto& devices = language.firstStartFor;
        if (std::find(devices.begin(), devices.end(), device) != devices.end()) return language;
    }
    // No entry claims the device's language, so the game starts in English.
    return languages().front();
}

}  // namespace qm
