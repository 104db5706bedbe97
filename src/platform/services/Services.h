// The doors to the outside world that scripts use, wired in by the front end: the
// settings store, analytics, the device language, advertising and the share bridge.
#pragma once

namespace qm {

class SettingsStore;
class AnalyticsService;
class DeviceLanguage;
class AdUnitSdk;
class PlacementSdk;
class ShareBridge;

struct Services {
    SettingsStore* store = nullptr;
    AnalyticsService* analytics = nullptr;
    DeviceLanguage* deviceLanguage = nullptr;
    AdUnitSdk* adUnitSdk = nullptr;
    PlacementSdk* placementSdk = nullptr;
    ShareBridge* share = nullptr;
};

}  // namespace qm
