// The game as a browser page runs it: the built resource table, the player's settings
// in localStorage, the browser's languages and share sheet, handed to a GameSession
// with the offline advertising networks. WebApp presents it.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "frontends/web/BrowserDeviceLanguage.h"
#include "frontends/web/LocalStorageStore.h"
#include "frontends/web/WebResources.h"
#include "frontends/web/WebShareBridge.h"
#include "present/HouseAds.h"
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
    const WebResources& resources() const { return resources_; }
    present::HouseAds houseAds() { return {session_->offlineAdUnit(), session_->offlinePlacement()}; }

    // Where the share sheet's outcome is told to the player, in their language.
    void onNotice(std::function<void(const std::string&)> notice) { notice_ = std::move(notice); }

private:
    WebResources resources_;
    LocalStorageStore store_;
    BrowserDeviceLanguage language_;
    WebShareBridge share_;
    std::function<void(const std::string&)> notice_;
    // Last, so it ends before everything it uses.
    std::optional<GameSession> session_;
};

}  // namespace qm::web
