// The game as a browser page runs it: the built resource table, the player's settings
// in localStorage, the browser's languages and share sheet, handed to a GameSession;
// the page's visibility is the game's focus. Driven one frame per animation frame.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "frontends/web/BrowserDeviceLanguage.h"
#include "frontends/web/LocalStorageStore.h"
#include "frontends/web/WebResources.h"
#include "frontends/web/WebShareBridge.h"
#include "session/GameSession.h"

namespace qm::web {

// The localStorage prefix of the game's settings; the front end's own items use others.
inline constexpr const char* kSettingsPrefix = "quillmarsh.settings.";

class WebGame {
public:
    WebGame();
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    Engine& engine() { return session_->engine(); }
    SettingsStore& store() { return store_; }

    // One frame at `seconds` of page time; a stall is clamped as on the desktop.
    void frame(double seconds);
    // The page was hidden or shown again.
    void visibility(bool visible);

    // The notice the share sheet asked for, taken once.
    std::string takeNotice();

private:
    WebResources resources_;
    LocalStorageStore store_;
    BrowserDeviceLanguage language_;
    WebShareBridge share_;
    std::string notice_;
    std::optional<double> lastFrame_;
    double gameTime_ = 0;
    // Last, so it ends before everything it uses.
    std::optional<GameSession> session_;
};

}  // namespace qm::web
