// The share button of a story night's victory screen: shares the night won, one share
// at a time, and sends "Share" once the game has the focus again.
#pragma once

#include "platform/engine/Script.h"

namespace qm {

class ShareButton : public Script {
public:
    bool isFocus = false;
    bool isProcessing = false;

    // Bound to the button; starts a share unless one is in progress.
    void ShareText();

protected:
    void onFocus(bool hasFocus) override;
};

}  // namespace qm
