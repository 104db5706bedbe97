// Where the offline advertising networks' house advertisements appear on the screen:
// a banner at its anchor and the full-screen card with its close button, in logical
// pixels. The card takes every tap and key until the player closes it.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/services/AdSdks.h"

namespace qm::present {

struct HouseAds {
    OfflineAdUnitSdk* adUnit = nullptr;
    OfflinePlacementSdk* placement = nullptr;

    // The network whose card is up, if any.
    OfflineAdNetwork* cardUp() const;
    std::vector<Rect> banners() const;
};

// A banner of the standard shape, at the bottom right or bottom centre.
Rect bannerRect(BannerAnchor anchor);
// The card's close button; a tap anywhere else on the card opens the advertisement.
Rect cardCloseRect();

}  // namespace qm::present
