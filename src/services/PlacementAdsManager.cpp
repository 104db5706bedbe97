/*
 * Keeps one full-screen placement loading through SDK callbacks. init() hands over the single
 * instance as listener, the answer to a load arrives in placementLoaded() or
 * placementFailedToLoad(), and showInterstitialAd() goes by the flag the former sets. A failure
 * puts another load on the SDK's timer. The state is static or local to the file, so the instance
 * serves only as the object to call back. The order is configure(), init(), then loading and
 * showing.
 */
#include "services/PlacementAdsManager.h"

#include <algorithm>
#include <cstdint>

#ifndef QM_AD_GAME_ID
#error "QM_AD_GAME_ID is a build setting of quillmarsh_lib (see docs/services.md)"
#endif
#ifndef QM_AD_PLACEMENT_ID
#error "QM_AD_PLACEMENT_ID is a build setting of quillmarsh_lib (see docs/services.md)"
#endif

namespace qm {

namespace {
PlacementSdk* gSdk = nullptr;
// Changes with every reset, so a retry timer of an earlier run does not fire into this one.
std::uint64_t gGeneration = 0;
}  // namespace

std::string PlacementAdsManager::androidGameId;
std::string PlacementAdsManager::InterstitialAndroidId;
bool PlacementAdsManager::testMode = false;
PlacementAdsManager* PlacementAdsManager::placementAds = nullptr;
bool PlacementAdsManager::isInterstitialLoaded = false;
double PlacementAdsManager::retryDelay = PlacementAdsManager::kFirstRetryDelay;
bool PlacementAdsManager::isRetryPending = false;

PlacementAdsManager::Settings PlacementAdsManager::Settings::fromBuild() { return {QM_AD_GAME_ID, QM_AD_PLACEMENT_ID}; }

PlacementAdsManager& PlacementAdsManager::theOne() {
    // Never destroyed before the SDK that calls it back: it lives until the program ends.
    static PlacementAdsManager instance;
    return instance;
}

void PlacementAdsManager::configure(PlacementSdk* sdk, Settings settings) {
    gSdk = sdk;
    androidGameId = std::move(settings.gameId);
    InterstitialAndroidId = std::move(settings.interstitialPlacementId);
}

void PlacementAdsManager::reset() {
    gSdk = nullptr;
    ++gGeneration;
    androidGameId.clear();
    InterstitialAndroidId.clear();
    testMode = false;
    placementAds = nullptr;
    isInterstitialLoaded = false;
    retryDelay = kFirstRetryDelay;
    isRetryPending = false;
}

// A non-null placementAds also marks initialisation as requested, so a second call does nothing
// until reset() clears it.
void PlacementAdsManager::init() {
    if (!gSdk || placementAds) return;
    placementAds = &theOne();
    gSdk->initialize(androidGameId, testMode, placementAds);
}

// Needs init() first: placementAds is the listener passed along, and it is null until then.
void PlacementAdsManager::loadInterstitialAd() {
    if (!gSdk || isInterstitialLoaded) return;
    gSdk->load(InterstitialAndroidId, placementAds);
}

bool PlacementAdsManager::showInterstitialAd() {
    if (!gSdk || !isInterstitialLoaded) return false;
    gSdk->show(InterstitialAndroidId, placementAds);
    return true;
}

void PlacementAdsManager::placementLoaded(const std::string& placementId) {
    // An answer for another placement must not mark this one as ready.
    if (placementId != InterstitialAndroidId) return;
    isInterstitialLoaded = true;
    retryDelay = kFirstRetryDelay;
}

void PlacementAdsManager::placementFailedToLoad(const std::string& placementId, PlacementLoadError,
                                                const std::string&) {
    // One timer at a time: a failure while a retry waits (an office start asked too) is
    // left to that retry, so the attempts never multiply.
    if (!gSdk || isRetryPending) return;
    isRetryPending = true;
    const double delay = retryDelay;
    // The first failure waits 1 second and leaves 2 for the next. The seventh in a row waits 64,
    // and the limit then holds it there.
    retryDelay = std::min(retryDelay * 2, kLongestRetryDelay);
    gSdk->runLater(delay, [placementId, generation = gGeneration] {
        // Checked before anything is touched, as a timer from before a reset would otherwise clear
        // the new run's pending flag.
        if (generation != gGeneration) return;
        // Cleared before the load below, so that a failure of that load can set the next timer.
        isRetryPending = false;
        if (!gSdk) return;
        // Another request may have succeeded while this one waited.
        if (placementId == InterstitialAndroidId && isInterstitialLoaded) return;
        gSdk->load(placementId, placementAds);
    });
}

void PlacementAdsManager::initializationCompleted() {}
void PlacementAdsManager::initializationFailed(PlacementInitializationError, const std::string&) {}
void PlacementAdsManager::showFailed(const std::string&, PlacementShowError, const std::string&) {}
void PlacementAdsManager::showStarted(const std::string&) {}
void PlacementAdsManager::showClicked(const std::string&) {}
void PlacementAdsManager::showCompleted(const std::string&, PlacementShowCompletion) {}

}  // namespace qm
