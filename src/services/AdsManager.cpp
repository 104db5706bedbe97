/*
 * Passes every call straight on to the static functions of the two adapters and keeps no state of
 * its own. Banner calls go to the ad-unit side alone; setup, loading and reset reach both.
 */
#include "services/AdsManager.h"

#include "services/AdUnitAds.h"
#include "services/PlacementAdsManager.h"

namespace qm {

void AdsManager::start() { init(); }

void AdsManager::init() {
    AdUnitAds::init();
    PlacementAdsManager::init();
}

void AdsManager::loadBanner() { AdUnitAds::loadBanner(); }

void AdsManager::loadBannerBottomCenter() { AdUnitAds::loadBannerBottomCenter(); }

// Both are asked, so that the placement advertisement can stand in when the ad-unit one is not
// ready. An adapter already holding a loaded one skips the request.
void AdsManager::loadInterstitialAd() {
    AdUnitAds::loadInterstitialAd();
    PlacementAdsManager::loadInterstitialAd();
}

void AdsManager::showInterstitialAd() {
    // Whether anything showed does not matter: the caller goes on to the menu either way.
    if (!AdUnitAds::showInterstitialAd()) (void)PlacementAdsManager::showInterstitialAd();
}

void AdsManager::destroyBanner() { AdUnitAds::destroyBanner(); }

// Must run before init(), which does nothing in an adapter without an SDK.
void AdsManager::configure(AdUnitSdk* adUnitSdk, PlacementSdk* placementSdk) {
    AdUnitAds::configure(adUnitSdk, AdUnitAds::Settings::fromBuild());
    PlacementAdsManager::configure(placementSdk, PlacementAdsManager::Settings::fromBuild());
}

void AdsManager::reset() {
    AdUnitAds::reset();
    PlacementAdsManager::reset();
}

}  // namespace qm
