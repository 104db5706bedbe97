// One run of the game, wired in one place: Parameters, the advertising adapters and
// their networks, the share sheet, the engine and its scene list. The desktop game, the
// scenario runner (and the automatic players it drives), the benchmarks and the test
// fixtures all start the game through a session, one at a time; when it ends, every
// class-wide state is back as a fresh start of the program has it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/services/ShareBridge.h"
#include "settings/DifficultyLevel.h"

namespace qm {

class AdUnitSdk;
class AnalyticsService;
class DeviceLanguage;
class OfflineAdUnitSdk;
class OfflinePlacementSdk;
class PlacementSdk;
class Resources;
class SettingsStore;

// Where a session's advertisements come from.
enum class Advertising {
    Offline,  // the offline house networks, made by the session, answering on its frame loop
    Given,    // the setup's own networks; either may be null, and its adapter then does nothing
};

// What lies outside the game, handed in by whoever starts it. Only the first three are
// needed; everything else has a default that does without.
struct SessionSetup {
    Resources& resources;
    SettingsStore& store;
    DeviceLanguage& deviceLanguage;
    AnalyticsService* analytics = nullptr;
    Advertising advertising = Advertising::Offline;
    AdUnitSdk* adUnitSdk = nullptr;        // with Advertising::Given
    PlacementSdk* placementSdk = nullptr;  // with Advertising::Given
    // The share sheet: this bridge when given; else one that copies the message to
    // `clipboard` and tells the player through `notice`; else none.
    ShareBridge* share = nullptr;
    Clipboard* clipboard = nullptr;
    ClipboardShareBridge::Notice notice = {};
    // What the run starts with: the difficulty of the next night, the random seed (the
    // engine's own when unset) and where the engine reports refusals.
    DifficultyLevel difficulty = DifficultyLevel::Easy;
    std::optional<std::uint64_t> seed = {};
    std::ostream* errors = nullptr;
    // Adds the scenes, in build-index order; the game's own list when empty. Tests and
    // benchmarks bring their own.
    std::function<void(Engine&)> scenes = {};
};

class GameSession {
public:
    // Starting a second session while one runs stops the program with a message: both
    // would share Parameters and the advertising adapters.
    explicit GameSession(SessionSetup setup);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    Engine& engine() { return *engine_; }
    const Engine& engine() const { return *engine_; }
    // The offline networks, with Advertising::Offline; null otherwise.
    OfflineAdUnitSdk* offlineAdUnit() { return offlineAdUnit_.get(); }
    OfflinePlacementSdk* offlinePlacement() { return offlinePlacement_.get(); }
    // The share sheet the scripts reach, or null.
    ShareBridge* shareBridge() { return share_; }

private:
    std::unique_ptr<OfflineAdUnitSdk> offlineAdUnit_;
    std::unique_ptr<OfflinePlacementSdk> offlinePlacement_;
    std::unique_ptr<ClipboardShareBridge> clipboardShare_;
    ShareBridge* share_ = nullptr;
    // Last, so it goes first: the scene's scripts may still reach everything above.
    std::unique_ptr<Engine> engine_;
};

}  // namespace qm
