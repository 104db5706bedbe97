#include "services/ShareButton.h"

#include "platform/engine/Engine.h"
#include "services/Sharing.h"

namespace qm {

void ShareButton::ShareText() {
    if (isProcessing) return;
    // The night number is the scene's build index.
    startRoutine(shareRoutine(*this, nightShareText(engine().activeSceneIndex()), "Share", isProcessing, isFocus));
}

void ShareButton::onFocus(bool hasFocus) { isFocus = hasFocus; }

}  // namespace qm
