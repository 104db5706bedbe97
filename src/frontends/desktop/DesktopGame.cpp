#include "frontends/desktop/DesktopGame.h"

#include <ostream>

#include "platform/services/FileAnalytics.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"
#include "present/Texts.h"

namespace qm {

ToldMissingPictures::ToldMissingPictures(const FileResources& files, const std::vector<std::filesystem::path>& roots,
                                         std::ostream& err)
    : files_(files), err_(err), none_(files.picturePaths().empty()) {
    if (!none_) return;
    err_ << "quillmarsh: no pictures found in";
    for (std::size_t i = 0; i < roots.size(); ++i) err_ << (i == 0 ? " " : " or ") << roots[i].string();
    err_ << "; the game is drawn without them\n";
}

bool ToldMissingPictures::hasPicture(std::string_view path) const {
    if (files_.hasPicture(path)) return true;
    if (!none_ && !path.empty() && told_.insert(std::string(path)).second) {
        err_ << "quillmarsh: picture \"" << path << "\" is missing (no " << path
             << ".svg among the game's files); it is left empty\n";
    }
    return false;
}

std::string noticeInLanguage(const std::string& notice) {
    if (notice == kCopiedNotice) return present::text("ui.notice.copied");
    if (notice == kCopyFailedNotice) return present::text("ui.notice.copyFailed");
    return notice;
}

DesktopGame::DesktopGame(PlayerFiles files, std::ostream& err)
    : roots_(defaultAssetRoots()), resources_(roots_), told_(resources_, roots_, err) {
    if (files == PlayerFiles::Use) {
        const auto dir = playerDataDir();
        store_ = openPlayerStore(dir);
        analytics_ = std::make_unique<FileAnalytics>(dir, err);
    } else {
        store_ = std::make_unique<MemoryStore>();
        analytics_ = std::make_unique<RecordingAnalytics>();
    }
    session_.emplace(SessionSetup{
        .resources = told_,
        .store = *store_,
        .deviceLanguage = language_,
        .analytics = analytics_.get(),
        .clipboard = &clipboard_,
        .notice =
            [this](const std::string& notice) {
                if (app_) app_->notify(noticeInLanguage(notice));
            },
        .errors = &err,
    });
}

DesktopGame::~DesktopGame() = default;

void DesktopGame::attach(desktop::DesktopApp& app) { app_ = &app; }

}  // namespace qm
