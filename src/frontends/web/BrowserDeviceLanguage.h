// The device language in a browser: the first of navigator.languages that names one of
// ours, read each time it is asked (the first start asks once).
#pragma once

#include <string>
#include <vector>

#include "platform/services/DeviceLanguage.h"

namespace qm::web {

// The first of `locales` (BCP 47 tags, most preferred first) that names a language
// we know, else Unknown.
SystemLanguage languageFromPreferred(const std::vector<std::string>& locales);

class BrowserDeviceLanguage final : public DeviceLanguage {
public:
    SystemLanguage language() const override;
};

}  // namespace qm::web
