// The game as the desktop runs it: the asset files, the player's store, the analytics
// file, the device language and the clipboard, handed to a GameSession that wires the
// offline advertising networks, the share sheet and the engine with the game's scene
// list. Screenshots (and tests) use an in-memory store and keep analytics in memory, so
// they never touch the player's files.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/Analytics.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/SdlClipboard.h"
#include "frontends/desktop/SdlDeviceLanguage.h"
#include "platform/store/SettingsStore.h"
#include "session/GameSession.h"

namespace qm {

enum class PlayerFiles { Use, Leave };

class DesktopGame {
public:
    DesktopGame(PlayerFiles files, std::ostream& err);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    Engine& engine() { return session_->engine(); }
    FileResources& resources() { return resources_; }
    SettingsStore& store() { return *store_; }
    desktop::HouseAds houseAds() { return {session_->offlineAdUnit(), session_->offlinePlacement()}; }
    // Routes the share sheet's notices to the app.
    void attach(desktop::DesktopApp& app);

private:
    FileResources resources_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AnalyticsService> analytics_;
    desktop::SdlDeviceLanguage language_;
    desktop::SdlClipboard clipboard_;
    desktop::DesktopApp* app_ = nullptr;
    // Last, so it ends before the store, the analytics file and the clipboard it uses.
    std::optional<GameSession> session_;
};

}  // namespace qm
