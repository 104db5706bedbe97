// The advertising facade the rest of the game talks to: a script in the main menu and
// the extras screen, sending each operation to one or both adapters (AdUnitAds for the
// ad-unit SDK, PlacementAdsManager for the placement SDK). The full-screen and banner
// removal operations are class operations, so the office needs no instance.
#pragma once

#include "platform/engine/Script.h"

namespace qm {

class AdUnitSdk;
class PlacementSdk;

class AdsManager : public Script {
public:
    void loadBanner();
    void loadBannerBottomCenter();

    static void loadInterstitialAd();
    // The ad-unit SDK's advertisement if it has one ready, else the placement SDK's.
    static void showInterstitialAd();
    static void destroyBanner();

    // What the scene start does: initialises the ad-unit SDK, then the placement SDK.
    static void init();

    // A GameSession hands over the SDKs when its run starts, with the identifiers of the
    // build settings; either may be null, and its adapter then does nothing.
    static void configure(AdUnitSdk* adUnitSdk, PlacementSdk* placementSdk);
    // Both adapters back to a fresh start with no SDK; what a session's end does.
    static void reset();

protected:
    void start() override;
};

}  // namespace qm
