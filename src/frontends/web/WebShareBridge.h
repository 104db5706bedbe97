// Sharing in a browser: the message goes to the Web Share API's sheet where the browser
// has one, else to the clipboard, and the player is told which happened. Both need a
// secure context (HTTPS or localhost); elsewhere the player is told sharing is unavailable.
#pragma once

#include <functional>
#include <string_view>

#include "platform/services/ShareBridge.h"

namespace qm::web {

// How a share ended; the browser answers later, so the outcome arrives on a later frame.
enum class ShareOutcome {
    Shared,       // the share sheet took it
    Cancelled,    // the player closed the sheet: nothing to tell
    Copied,       // no share sheet: the text is on the clipboard
    CopyFailed,   // neither worked
    Unavailable,  // not a secure context: the browser offers neither
};

// The text key of the notice for an outcome; empty for none.
std::string_view noticeKey(ShareOutcome outcome);

class WebShareBridge final : public DesktopShareBridge {
public:
    using Outcome = std::function<void(ShareOutcome)>;
    explicit WebShareBridge(Outcome outcome);
    ~WebShareBridge() override;
    WebShareBridge(const WebShareBridge&) = delete;
    WebShareBridge& operator=(const WebShareBridge&) = delete;

    // From the page: how the share that is in flight ended.
    void finished(ShareOutcome outcome);

protected:
    void deliver(const ShareMessage& message) override;
    void undeliverable() override;

private:
    Outcome outcome_;
};

}  // namespace qm::web
