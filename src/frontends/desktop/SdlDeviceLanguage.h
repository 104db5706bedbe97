// The device language on the desktop: the first of SDL's preferred locales that names a
// language we know, else the locale environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <string>
#include <vector>

#include "platform/services/DeviceLanguage.h"

namespace qm::desktop {

class SdlDeviceLanguage : public DeviceLanguage {
public:
    SystemLanguage language() const override;
};

// The choice itself, over locales given as "pt_BR" or "uk" (tested without SDL).
SystemLanguage languageFromPreferred(const std::vector<std::string>& locales, const DeviceLanguage& fallback);

}  // namespace qm::desktop
