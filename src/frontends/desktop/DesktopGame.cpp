#include "frontends/desktop/DesktopGame.h"

#include "platform/services/FileAnalytics.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"
#include "scenes/GameScenes.h"
#include "services/AdsManager.h"
#include "settings/Parameters.h"

namespace qm {

DesktopGame::DesktopGame(PlayerFiles files, std::ostream& err)
    : resources_(defaultAssetRoots()), share_(clipboard_, [this](const std::string& notice) {
          if (app_) app_->notify(notice);
      }) {
    if (files == PlayerFiles::Use) {
        const auto dir = playerDataDir();
        store_ = openPlayerStore(dir);
        analytics_ = std::make_unique<FileAnalytics>(dir, err);
    } else {
        store_ = std::make_unique<MemoryStore>();
        analytics_ = std::make_unique<RecordingAnalytics>();
    }
    Parameters::configure(*store_, language_);
    AdsManager::configure(&adUnit_, &placement_);
    engine_ = std::make_unique<Engine>(
        resources_, Services{store_.get(), analytics_.get(), &language_, &adUnit_, &placement_, &share_});
    engine_->setErrorStream(err);
    registerGameScenes(*engine_);
}

DesktopGame::~DesktopGame() {
    engine_.reset();
    // The statics point at this run's store and networks; they go with it.
    AdsManager::resetForTests();
    Parameters::resetForTests();
}

void DesktopGame::attach(desktop::DesktopApp& app) {
    app_ = &app;
    runOnFrameLoop(*engine_, {&adUnit_.callbacks(), &placement_.callbacks()});
}

}  // namespace qm
