#include "services/AdsManager.h"

namespace qm {

// FIXME: the two advertising adapters are not wired in yet; every operation is a no-op.
void AdsManager::start() {}
void AdsManager::loadBanner() {}
void AdsManager::loadBannerBottomCenter() {}
void AdsManager::loadInterstitialAd() {}
void AdsManager::showInterstitialAd() {}
void AdsManager::destroyBanner() {}

}  // namespace qm
