// The advertising facade the rest of the game talks to. The full-screen and banner
// removal operations are class operations, so the office needs no instance.
#pragma once

#include "platform/engine/Script.h"

namespace qm {

class AdsManager : public Script {
public:
    void loadBanner();
    void loadBannerBottomCenter();

    static void loadInterstitialAd();
    static void showInterstitialAd();
    static void destroyBanner();

protected:
    void start() override;
};

}  // namespace qm
