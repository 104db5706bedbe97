/*
 * Turns locale strings into SystemLanguage values and maps those values to and from their names.
 * The environment reader picks one variable and hands its value to languageFromLocale(), which
 * cuts off the suffix, sorts the subtags into language, script and region, and looks the language
 * up in a table; Chinese is then split by script or region. A locale that cannot be placed gives
 * Unknown, not an error. Letters are tested as plain ASCII, so the process's own locale has no
 * influence.
 */
#include "platform/services/DeviceLanguage.h"

#include <cstdlib>

namespace qm {
namespace {

// One table serves both directions of the name lookup. An enumerator without a row here would be
// named "Unknown" and could not be found by its own name.
struct NamedLanguage {
    SystemLanguage language;
    std::string_view name;
};

// Every enumerator with its spelling; the names are part of traces and test scenarios.
constexpr NamedLanguage kNames[] = {
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Hindi, "Hindi"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Arabic, "Arabic"},
};

struct LanguageCode {
    std::string_view code;  // ISO 639-1, lower case
    SystemLanguage language;
};

// Compared with the whole language subtag, so a three-letter code such as "deu" matches no row and
// ends as Unknown.
constexpr LanguageCode kCodes[] = {
    {"en", SystemLanguage::English},
    {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},
    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},
    {"uk", SystemLanguage::Ukrainian},
    {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},
    {"pt", SystemLanguage::Portuguese},
    {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},  // the withdrawn code, still reported by old systems
    {"zh", SystemLanguage::Chinese},
    {"hi", SystemLanguage::Hindi},
    {"pl", SystemLanguage::Polish},
    {"tr", SystemLanguage::Turkish},
    {"ar", SystemLanguage::Arabic},
};

bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char toLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLower(a[i]) != toLower(b[i])) return false;
    }
    return true;
}

// True for an empty text, so callers check the length first.
bool allOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) return false;
    }
    return true;
}

// A locale subtag: one to eight ASCII letters or digits.
bool isSubtag(std::string_view s) {
    if (s.empty() || s.size() > 8) return false;
    for (char c : s) {
        if (!isAlpha(c) && !isDigit(c)) return false;
    }
    return true;
}

// Splits "zh_Hant-TW" at '_' and '-' into its subtags; false when one is malformed.
template <class F>
bool forEachSubtag(std::string_view s, F&& f) {
    while (true) {
        const std::size_t cut = s.find_first_of("_-");
        const std::string_view part = s.substr(0, cut);
        // An empty part counts as malformed, as in "en_" or "zh__TW". The parts before it have
        // already been passed to f, so the caller must discard what it gathered when this returns
        // false.
        if (!isSubtag(part)) return false;
        f(part);
        if (cut == std::string_view::npos) return true;
        s.remove_prefix(cut + 1);
    }
}

// The variant of Chinese named by the subtags after "zh": a script subtag decides,
// else a region of one script, else it is the generic value.
SystemLanguage chineseVariant(std::string_view script, std::string_view region) {
    if (equalsIgnoringCase(script, "Hans")) return SystemLanguage::ChineseSimplified;
    if (equalsIgnoringCase(script, "Hant")) return SystemLanguage::ChineseTraditional;
    // Another script, as in "zh-Latn-CN", gives the generic value without a look at the region.
    if (!script.empty()) return SystemLanguage::Chinese;
    for (std::string_view r : {"CN", "SG"}) {
        if (equalsIgnoringCase(region, r)) return SystemLanguage::ChineseSimplified;
    }
    for (std::string_view r : {"TW", "HK", "MO"}) {
        if (equalsIgnoringCase(region, r)) return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::Chinese;
}

}  // namespace

SystemLanguage languageFromLocale(std::string_view locale) {
    // "uk_UA.UTF-8", "sr_RS@latin": the codeset and the modifier say nothing of the language.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" is English too, and before the length check below, which
    // would reject the single letter "C".
    if (locale == "C" || locale == "POSIX") return SystemLanguage::English;

    std::string_view language, script, region;
    int index = 0;
    const bool wellFormed = forEachSubtag(locale, [&](std::string_view part) {
        // A script counts only ahead of the region, and the first region wins. Other well-formed
        // subtags are passed over: "zh-yue-HK" keeps "zh" and "HK" and so gives
        // ChineseTraditional.
        if (index++ == 0) {
            language = part;
        } else if (part.size() == 4 && allOf(part, isAlpha) && script.empty() && region.empty()) {
            script = part;
        } else if (region.empty() &&
                   ((part.size() == 2 && allOf(part, isAlpha)) || (part.size() == 3 && allOf(part, isDigit)))) {
            region = part;
        }
    });
    if (!wellFormed || language.size() < 2 || language.size() > 3 || !allOf(language, isAlpha)) {
        return SystemLanguage::Unknown;
    }

    for (const LanguageCode& code : kCodes) {
        if (!equalsIgnoringCase(language, code.code)) continue;
        // Script and region matter to Chinese alone; "pt-BR" and "pt-PT" both give Portuguese.
        if (code.language == SystemLanguage::Chinese) return chineseVariant(script, region);
        return code.language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage EnvironmentDeviceLanguage::language() const {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* raw = std::getenv(variable);
        if (!raw || !*raw) continue;
        std::string_view value(raw);
        // Compared as string_view, because == on two char pointers would compare addresses, not
        // text.
        if (variable == std::string_view("LANGUAGE")) {
            // A list of preferences, "pt_BR:pt:en"; the first named one counts.
            while (!value.empty() && value.front() == ':') value.remove_prefix(1);
            value = value.substr(0, value.find(':'));
            // A list of nothing but colons counts as unset, and the next variable is tried.
            if (value.empty()) continue;
        }
        // The first variable with a value ends the search even if its language is not in the
        // table: LC_ALL=sv_SE with LANG=en_US gives Unknown, not English.
        return languageFromLocale(value);
    }
    return SystemLanguage::Unknown;
}

std::string_view systemLanguageName(SystemLanguage language) {
    for (const NamedLanguage& entry : kNames) {
        if (entry.language == language) return entry.name;
    }
    return "Unknown";
}

std::optional<SystemLanguage> systemLanguageFromName(std::string_view name) {
    for (const NamedLanguage& entry : kNames) {
        // The match is exact, including case. "Unknown" is a valid name and returns its
        // enumerator, while "english" returns nullopt.
        if (entry.name == name) return entry.language;
    }
    return std::nullopt;
}

}  // namespace qm
