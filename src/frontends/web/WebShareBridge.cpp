/*
 * Passes a share message to the browser and brings the result back to the game. deliver() hands
 * the text to JavaScript, whose answer returns as a number through qm_share_finished; that finds
 * the live bridge in gBridge and runs its callback.
 */
#include "frontends/web/WebShareBridge.h"

#include <emscripten.h>

namespace qm::web {

namespace {
WebShareBridge* gBridge = nullptr;  // the page's one bridge, for the browser's answer
}

// clang-format off
// Starts the share; the promise's end calls qm_share_finished with a ShareOutcome.
EM_JS(void, qm_share_start, (const char* subject, const char* text), {
    const title = UTF8ToString(subject);
    const body = UTF8ToString(text);
    const done = (outcome) => Module._qm_share_finished(outcome);
    if (!window.isSecureContext) { done(4); return; }
    const copy = () => {
        if (!navigator.clipboard || !navigator.clipboard.writeText) { done(3); return; }
        navigator.clipboard.writeText(body).then(() => done(2), () => done(3));
    };
    const message = {title: title, text: body};
    if (navigator.share && (!navigator.canShare || navigator.canShare(message))) {
        // A rejection other than AbortError falls back to the clipboard, so a failed sheet can
        // still end as Copied.
        navigator.share(message).then(() => done(0), (error) => {
            if (error && error.name === "AbortError") done(1);
            else copy();
        });
    } else {
        copy();
    }
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void qm_share_finished(int outcome) {
    // The numbers sent by the script follow the order of ShareOutcome, so both must change
    // together. gBridge is null if the bridge was destroyed while a promise was pending.
    if (gBridge != nullptr && outcome >= 0 && outcome <= static_cast<int>(ShareOutcome::Unavailable)) {
        gBridge->finished(static_cast<ShareOutcome>(outcome));
    }
}

std::string_view noticeKey(ShareOutcome outcome) {
    switch (outcome) {
    case ShareOutcome::Shared: return "ui.notice.shared";
    case ShareOutcome::Cancelled: return {};
    case ShareOutcome::Copied: return "ui.notice.copied";
    case ShareOutcome::CopyFailed: return "ui.notice.copyFailed";
    case ShareOutcome::Unavailable: return "ui.notice.shareUnavailable";
    }
    return {};
}

WebShareBridge::WebShareBridge(Outcome outcome) : outcome_(std::move(outcome)) { gBridge = this; }

WebShareBridge::~WebShareBridge() {
    // A bridge created later has already replaced the pointer and must stay registered.
    if (gBridge == this) gBridge = nullptr;
}

void WebShareBridge::finished(ShareOutcome outcome) {
    if (outcome_) outcome_(outcome);
}

void WebShareBridge::deliver(const ShareMessage& message) {
    // The script decodes both strings before it returns, so the pointers need to last only for
    // this call. Without a secure context, finished() runs before this call returns.
    qm_share_start(message.subject.c_str(), message.text.c_str());
}

void WebShareBridge::undeliverable() { finished(ShareOutcome::CopyFailed); }

}  // namespace qm::web
