#include "session/GameSession.h"

#include <cstdio>
#include <cstdlib>

#include "platform/services/AdSdks.h"
#include "scenes/GameScenes.h"
#include "services/AdsManager.h"
#include "settings/Parameters.h"

namespace qm {

namespace {

// The session now running, if any.
const GameSession* gRunning = nullptr;

}  // namespace

GameSession::GameSession(SessionSetup setup) {
    if (gRunning) {
        std::fprintf(stderr, "quillmarsh: a GameSession was started while another one runs; end the first one first\n");
        std::fflush(stderr);
        std::abort();
    }
    gRunning = this;

    // As on a fresh start of the program, with this run's store and device language.
    AdsManager::reset();
    Parameters::reset();
    Parameters::configure(setup.store, setup.deviceLanguage);
    Parameters::Difficulty = setup.difficulty;

    AdUnitSdk* adUnit = setup.adUnitSdk;
    PlacementSdk* placement = setup.placementSdk;
    if (setup.advertising == Advertising::Offline) {
        offlineAdUnit_ = std::make_unique<OfflineAdUnitSdk>();
        offlinePlacement_ = std::make_unique<OfflinePlacementSdk>();
        adUnit = offlineAdUnit_.get();
        placement = offlinePlacement_.get();
    }
    AdsManager::configure(adUnit, placement);

    share_ = setup.share;
    if (!share_ && setup.clipboard) {
        clipboardShare_ = std::make_unique<ClipboardShareBridge>(*setup.clipboard, std::move(setup.notice));
        share_ = clipboardShare_.get();
    }

    engine_ = std::make_unique<Engine>(
        setup.resources, Services{&setup.store, setup.analytics, &setup.deviceLanguage, adUnit, placement, share_});
    if (setup.errors) engine_->setErrorStream(*setup.errors);
    if (offlineAdUnit_) runOnFrameLoop(*engine_, {&offlineAdUnit_->callbacks(), &offlinePlacement_->callbacks()});
    if (setup.seed) engine_->random().reseed(*setup.seed);
    if (setup.scenes) {
        setup.scenes(*engine_);
    } else {
        registerGameScenes(*engine_);
    }
}

GameSession::~GameSession() {
    engine_.reset();
    // Parameters and the advertising adapters must not keep pointing at this run's
    // store, device language and networks.
    AdsManager::reset();
    Parameters::reset();
    gRunning = nullptr;
}

}  // namespace qm
