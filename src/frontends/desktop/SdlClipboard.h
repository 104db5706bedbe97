// The system clipboard through SDL, for the desktop's share sheet.
#pragma once

#include "platform/services/ShareBridge.h"

namespace qm::desktop {

class SdlClipboard : public Clipboard {
public:
    // False when SDL's video is not running or the desktop refuses the text.
    bool setText(const std::string& text) override;
};

}  // namespace qm::desktop
