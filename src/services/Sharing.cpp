/*
 * Builds the share messages and runs a share from opening the sheet to reporting it. The routine
 * suspends until the game has focus, and its two flags belong to the calling script: it writes one
 * and watches the other.
 */
#include "services/Sharing.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Script.h"
#include "platform/services/ShareBridge.h"
#include "services/AnalyticsEvents.h"

#ifndef QM_STORE_LINK
#error "QM_STORE_LINK is a build setting of quillmarsh_lib (see docs/services.md)"
#endif

namespace qm {

namespace {
constexpr const char* kShareSubject = "Quillmarsh";
constexpr const char* kChooserTitle = "Share your high score";
}  // namespace

std::string storeLink() { return QM_STORE_LINK; }

std::string nightShareText(int night) {
    return "I've completed " + std::to_string(night) + " night at Quillmarsh!\nCan you beat it?\n" + storeLink();
}

std::string endlessShareText(int hour, int min) {
    return "My result in Endless Nightmare is " + std::to_string(hour) + ":" + std::to_string(min) +
           "\nCan you beat it?\n" + storeLink();
}

// The strings are taken by value because the routine outlives the call that starts it. The flags
// are references, so the fields behind them must exist as long as it runs.
Routine shareRoutine(Script& owner, std::string text, std::string eventName, bool& isProcessing, const bool& isFocus) {
    isProcessing = true;
    Engine& engine = owner.engine();
    // In the development environment only the sheet is skipped; the wait and the event still
    // follow.
    if (!engine.isDevelopmentEnvironment()) {
        if (ShareBridge* bridge = engine.services().share)
            bridge->ShareTextInAnroid(kShareSubject, text, kChooserTitle);
    }
    // While the sheet covers the game the app has no focus; whatever the player did
    // there counts the same once it is back.
    co_await until([&isFocus] { return isFocus; });
    isProcessing = false;
    sendEvent(engine, eventName);
}

}  // namespace qm
