// The adapter for the placement SDK: a full-screen advertisement, loaded at every office
// start until one has loaded and shown when the ad-unit SDK has none. Its one instance is
// the SDK's listener. A GameSession hands it the SDK with configure(); with none,
// every operation does nothing.
#pragma once

#include <string>

#include "platform/services/AdSdks.h"

namespace qm {

class PlacementAdsManager : public PlacementInitializationListener,
                            public PlacementLoadListener,
                            public PlacementShowListener {
public:
    // The game identifier and the placement, build settings (QM_AD_GAME_ID, QM_AD_PLACEMENT_ID).
    struct Settings {
        std::string gameId;
        std::string interstitialPlacementId;
        static Settings fromBuild();
    };

    // A failed load is tried again after kFirstRetryDelay seconds, twice as long after
    // each further failure up to kLongestRetryDelay, and from the start after a load.
    static constexpr double kFirstRetryDelay = 1.0;
    static constexpr double kLongestRetryDelay = 64.0;

    static std::string androidGameId;
    static std::string InterstitialAndroidId;
    static bool testMode;
    static PlacementAdsManager* placementAds;
    static bool isInterstitialLoaded;
    // The retry timer: the delay before the next retry, and whether one is waiting. It
    // runs on the SDK's clock, so leaving a scene does not lose it.
    static double retryDelay;
    static bool isRetryPending;

    static void init();
    static void loadInterstitialAd();
    static bool showInterstitialAd();

    static void configure(PlacementSdk* sdk, Settings settings);
    // Back to a fresh start with no SDK; a retry that was waiting is dropped.
    static void reset();

    // As the SDK's listener.
    void initializationCompleted() override;
    void initializationFailed(PlacementInitializationError error, const std::string& message) override;
    void placementLoaded(const std::string& placementId) override;
    void placementFailedToLoad(const std::string& placementId, PlacementLoadError error,
                               const std::string& message) override;
    void showFailed(const std::string& placementId, PlacementShowError error, const std::string& message) override;
    void showStarted(const std::string& placementId) override;
    void showClicked(const std::string& placementId) override;
    void showCompleted(const std::string& placementId, PlacementShowCompletion state) override;

private:
    PlacementAdsManager() = default;
    static PlacementAdsManager& theOne();
};

}  // namespace qm
