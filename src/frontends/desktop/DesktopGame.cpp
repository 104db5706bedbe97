#include "frontends/desktop/DesktopGame.h"

#include "platform/services/FileAnalytics.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"

namespace qm {

DesktopGame::DesktopGame(PlayerFiles files, std::ostream& err) : resources_(defaultAssetRoots()) {
    if (files == PlayerFiles::Use) {
        const auto dir = playerDataDir();
        store_ = openPlayerStore(dir);
        analytics_ = std::make_unique<FileAnalytics>(dir, err);
    } else {
        store_ = std::make_unique<MemoryStore>();
        analytics_ = std::make_unique<RecordingAnalytics>();
    }
    session_.emplace(SessionSetup{
        .resources = resources_,
        .store = *store_,
        .deviceLanguage = language_,
        .analytics = analytics_.get(),
        .clipboard = &clipboard_,
        .notice =
            [this](const std::string& notice) {
                if (app_) app_->notify(notice);
            },
        .errors = &err,
    });
}

DesktopGame::~DesktopGame() = default;

void DesktopGame::attach(desktop::DesktopApp& app) { app_ = &app; }

}  // namespace qm
