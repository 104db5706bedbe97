// The game as the desktop runs it: the asset files, the player's store, the analytics
// file, the device language, both offline advertising networks and the clipboard share
// sheet, handed to an engine with the game's scene list. Screenshots (and tests) use an
// in-memory store and keep analytics in memory, so they never touch the player's files.
#pragma once

#include <iosfwd>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/AdSdks.h"
#include "platform/services/Analytics.h"
#include "platform/services/ShareBridge.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/SdlClipboard.h"
#include "frontends/desktop/SdlDeviceLanguage.h"
#include "platform/store/SettingsStore.h"

namespace qm {

enum class PlayerFiles { Use, Leave };

class DesktopGame {
public:
    DesktopGame(PlayerFiles files, std::ostream& err);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    Engine& engine() { return *engine_; }
    FileResources& resources() { return resources_; }
    SettingsStore& store() { return *store_; }
    desktop::HouseAds houseAds() { return {&adUnit_, &placement_}; }
    // Routes the advertising networks' callbacks and the share sheet's notices to the app.
    void attach(desktop::DesktopApp& app);

private:
    FileResources resources_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AnalyticsService> analytics_;
    desktop::SdlDeviceLanguage language_;
    OfflineAdUnitSdk adUnit_;
    OfflinePlacementSdk placement_;
    desktop::SdlClipboard clipboard_;
    desktop::DesktopApp* app_ = nullptr;
    ClipboardShareBridge share_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace qm
