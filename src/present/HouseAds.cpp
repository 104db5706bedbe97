/*
 * Tells which offline network's card is up and works out the screen rectangles of the banners and
 * the close button.
 */
#include "present/HouseAds.h"

namespace qm::present {

namespace {
constexpr float kBannerW = 728, kBannerH = 90;
}  // namespace

OfflineAdNetwork* HouseAds::cardUp() const {
    // The ad unit network is asked first, so its card wins if both report one.
    if (adUnit && adUnit->interstitialShown()) return adUnit;
    if (placement && placement->interstitialShown()) return placement;
    return nullptr;
}

std::vector<Rect> HouseAds::banners() const {
    std::vector<Rect> out;
    if (!adUnit) return out;
    for (BannerAnchor anchor : adUnit->bannersShown()) out.push_back(bannerRect(anchor));
    return out;
}

Rect bannerRect(BannerAnchor anchor) {
    // On the 1920-wide screen the centred banner starts at 596, the right-hand one at 1192.
    const float x = anchor == BannerAnchor::BottomCenter ? (kLogicalWidth - kBannerW) / 2 : kLogicalWidth - kBannerW;
    return {x, kLogicalHeight - kBannerH, kBannerW, kBannerH};
}

Rect cardCloseRect() { return {kLogicalWidth - 240, 40, 200, 90}; }

}  // namespace qm::present
