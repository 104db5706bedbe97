// The adapter for the ad-unit SDK: the banner of the main menu and the extras screen, and
// a full-screen advertisement. Class-wide state alive for the whole run; AdsManager is its
// only caller. A GameSession hands it the SDK with configure(); with none, every
// operation does nothing.
#pragma once

#include <memory>
#include <string>

#include "platform/services/AdSdks.h"

namespace qm {

class AdUnitAds {
public:
    AdUnitAds() = delete;

    // The two ad-unit identifiers, build settings (QM_AD_BANNER_ID, QM_AD_INTERSTITIAL_ID).
    struct Settings {
        std::string bannerId;
        std::string interstitialId;
        static Settings fromBuild();
    };

    static std::string banenerID;
    static std::string interstitialID;
    static std::shared_ptr<BannerView> bannerView;
    static std::shared_ptr<InterstitialAd> interstitial;
    static bool isInited;

    static void init();
    static void loadBanner();
    static void loadBannerBottomCenter();
    static void loadInterstitialAd();
    static bool showInterstitialAd();
    static void destroyBanner();

    static void configure(AdUnitSdk* sdk, Settings settings);
    // Back to a fresh start with no SDK; an initialisation answered later is ignored.
    static void reset();

private:
    static void loadBannerAt(BannerAnchor anchor);
};

}  // namespace qm
