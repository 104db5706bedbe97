/*
 * Joins each of SDL's preferred locales into a "pt_BR" style string and takes the first that maps
 * to a known language. The fallback is asked only when none does or SDL gives no list.
 */
#include "frontends/desktop/SdlDeviceLanguage.h"

#include <SDL.h>

namespace qm::desktop {

SystemLanguage languageFromPreferred(const std::vector<std::string>& locales, const DeviceLanguage& fallback) {
    for (const std::string& locale : locales) {
        const SystemLanguage language = languageFromLocale(locale);
        if (language != SystemLanguage::Unknown) return language;
    }
    return fallback.language();
}

SystemLanguage SdlDeviceLanguage::language() const {
    std::vector<std::string> locales;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // The list ends at an entry whose language is null; the country may be null too.
        for (const SDL_Locale* l = list; l->language; ++l) {
            std::string code = l->language;
            if (l->country) code += std::string("_") + l->country;
            locales.push_back(std::move(code));
        }
        SDL_free(list);
    }
    return languageFromPreferred(locales, EnvironmentDeviceLanguage());
}

}  // namespace qm::desktop
