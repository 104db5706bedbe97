/*
 * Fetches the browser's language list as one newline-joined string, splits it, and returns the
 * first entry that names a known language, or Unknown. Nothing is kept between calls, so a changed
 * browser setting shows at the next one.
 */
#include "frontends/web/BrowserDeviceLanguage.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace qm::web {

// clang-format off
// navigator.languages, one tag a line (a tag holds no line break), malloc'd.
EM_JS(char*, qm_browser_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                    : [navigator.language || ""];
    const joined = list.join("\n");
    const size = lengthBytesUTF8(joined) + 1;
    const text = _malloc(size);
    stringToUTF8(joined, text, size);
    return text;
});
// clang-format on

SystemLanguage languageFromPreferred(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        const SystemLanguage language = languageFromLocale(locale);
        if (language != SystemLanguage::Unknown) return language;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage BrowserDeviceLanguage::language() const {
    char* joined = qm_browser_languages();
    std::vector<std::string> locales;
    // The stream copies the text, so the block can be freed once the loop is done. That free is
    // ours to do: it pairs with the _malloc on the JavaScript side.
    std::istringstream lines(joined);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) locales.push_back(line);
    }
    std::free(joined);
    return languageFromPreferred(locales);
}

}  // namespace qm::web
