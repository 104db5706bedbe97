#include "services/AdUnitAds.h"

#include <cstdint>

#ifndef QM_AD_BANNER_ID
#error "QM_AD_BANNER_ID is a build setting of quillmarsh_lib (see docs/services.md)"
#endif
#ifndef QM_AD_INTERSTITIAL_ID
#error "QM_AD_INTERSTITIAL_ID is a build setting of quillmarsh_lib (see docs/services.md)"
#endif

namespace qm {

namespace {
AdUnitSdk* gSdk = nullptr;
// Changes with every reset, so an answer to an earlier run's request is dropped.
std::uint64_t gGeneration = 0;
}  // namespace

std::string AdUnitAds::banenerID;
std::string AdUnitAds::interstitialID;
std::shared_ptr<BannerView> AdUnitAds::bannerView;
std::shared_ptr<InterstitialAd> AdUnitAds::interstitial;
bool AdUnitAds::isInited = false;

AdUnitAds::Settings AdUnitAds::Settings::fromBuild() { return {QM_AD_BANNER_ID, QM_AD_INTERSTITIAL_ID}; }

void AdUnitAds::configure(AdUnitSdk* sdk, Settings settings) {
    gSdk = sdk;
    banenerID = std::move(settings.bannerId);
    interstitialID = std::move(settings.interstitialId);
}

void AdUnitAds::reset() {
    gSdk = nullptr;
    ++gGeneration;
    banenerID.clear();
    interstitialID.clear();
    bannerView.reset();
    interstitial.reset();
    isInited = false;
}

void AdUnitAds::init() {
    if (!gSdk || isInited) return;
    // Nothing waits for this: banners and full-screen advertisements are asked for
    // whether or not it has completed. The status is not looked at.
    gSdk->initialize([generation = gGeneration](const AdUnitInitializationStatus&) {
        if (generation == gGeneration) isInited = true;
    });
}

void AdUnitAds::loadBannerAt(BannerAnchor anchor) {
    if (!gSdk) return;
    // The banner held before is not destroyed here: every caller removes it first.
    bannerView = gSdk->createBanner(banenerID, anchor);
    if (bannerView) bannerView->load(AdRequest{});
}

void AdUnitAds::loadBanner() { loadBannerAt(BannerAnchor::BottomRight); }

void AdUnitAds::loadBannerBottomCenter() { loadBannerAt(BannerAnchor::BottomCenter); }

void AdUnitAds::loadInterstitialAd() {
    if (!gSdk) return;
    if (interstitial && interstitial->isLoaded()) return;
    interstitial = gSdk->createInterstitial(interstitialID);
    if (interstitial) interstitial->load(AdRequest{});
}

bool AdUnitAds::showInterstitialAd() {
    if (!gSdk || !interstitial || !interstitial->isLoaded()) return false;
    interstitial->show();
    return true;
}

void AdUnitAds::destroyBanner() {
    // bannerView is kept: destroying it again is harmless.
    if (gSdk && bannerView) bannerView->destroy();
}

}  // namespace qm
