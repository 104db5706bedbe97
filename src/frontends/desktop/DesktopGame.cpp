/*
 * Owns the session whose engine the window shows, and swaps it between a live game that is being
 * recorded and the playback of a recorded night. A finished recording arrives as bytes, which are
 * held for watching at once and, when there is a folder, kept there too. Each swap makes the
 * window let go of the engine, tears down what refers to the session, builds the next one and
 * hands its engine over. The window must be attached before a replay can be watched.
 */
#include "frontends/desktop/DesktopGame.h"

#include <ostream>

#include "platform/services/FileAnalytics.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"
#include "present/Texts.h"
#include "replay/RulesVersion.h"

namespace qm {

// With no pictures at all, one message naming the searched roots stands for them all, and
// hasPicture() then stays quiet.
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
    // The insert succeeds only the first time, so a picture asked for three times is reported
    // once. An empty path is never reported.
    if (!none_ && !path.empty() && told_.insert(std::string(path)).second) {
        err_ << "quillmarsh: picture \"" << path << "\" is missing (no " << path
             << ".svg among the game's files); it is left empty\n";
    }
    return false;
}

// Only the two clipboard notices are translated; any other text is passed on unchanged.
std::string noticeInLanguage(const std::string& notice) {
    if (notice == kCopiedNotice) return present::text("ui.notice.copied");
    if (notice == kCopyFailedNotice) return present::text("ui.notice.copyFailed");
    return notice;
}

DesktopGame::DesktopGame(PlayerFiles files, std::ostream& err)
    : roots_(defaultAssetRoots()), resources_(roots_), told_(resources_, roots_, err), err_(err) {
    if (files == PlayerFiles::Use) {
        const auto dir = playerDataDir();
        store_ = openPlayerStore(dir);
        analytics_ = std::make_unique<FileAnalytics>(dir, err);
        // An empty data directory means nights are not written to disk; the last one is still held
        // in memory.
        if (!dir.empty()) folder_ = std::make_unique<replay::ReplayFolder>(dir, err);
    } else {
        store_ = std::make_unique<MemoryStore>();
        analytics_ = std::make_unique<RecordingAnalytics>();
    }
    // Comes last because the session takes the store and analytics chosen above.
    startLive();
}

DesktopGame::~DesktopGame() {
    // The night being played is kept as it stands (the window closed over it).
    recorder_.reset();
    playback_.reset();
}

void DesktopGame::startLive() {
    session_.emplace(SessionSetup{
        .resources = told_,
        .store = *store_,
        .deviceLanguage = language_,
        .analytics = analytics_.get(),
        .clipboard = &clipboard_,
        .notice =
            [this](const std::string& notice) {
                // Notices raised before attach() are dropped.
                if (app_) app_->notify(noticeInLanguage(notice));
            },
        .errors = &err_,
    });
    Engine& engine = session_->engine();
    engine.setDevelopmentEnvironment(development_);
    // The recorder refers to this session's engine, so it has to be reset before the session is.
    recorder_ = std::make_unique<replay::Recorder>(
        engine, [&engine](int index) { return engine.sceneKind(index) == SceneKind::Night; },
        [this](std::string bytes, const replay::Start&) {
            // Copied before the move below empties the bytes; watchThisNight() reads this copy, so
            // it needs no folder.
            lastNight_ = bytes;
            if (folder_) folder_->keep(std::move(bytes));
        },
        err_);
}

void DesktopGame::attach(desktop::DesktopApp& app) { app_ = &app; }

// Exactly one outcome is set: the replay, otherVersion, or refused for every other reason.
ReplayToWatch openReplayToWatch(const std::filesystem::path& file, std::ostream& err) {
    ReplayToWatch out;
    replay::Replay r = replay::readReplay(file.string(), replay::kRulesVersion);
    if (r.ok()) {
        out.replay.emplace(std::move(r));
        return out;
    }
    err << "quillmarsh: --replay " << file.string() << ": " << r.refused().why << "\n";
    out.otherVersion = r.refused().kind == replay::Refusal::OtherVersion;
    out.refused = !out.otherVersion;
    return out;
}

void DesktopGame::watch(ReplayToWatch request) {
    if (request.otherVersion && app_) app_->notify(present::text("ui.replay.otherVersion"));
    if (request.replay) watch(std::move(*request.replay));
}

present::ReplayHooks DesktopGame::replayHooks() {
    return {
        .canWatch = [this] { return recorder_ && recorder_->recording(); },
        .watch =
            [this] {
                // Put off to the next turn because the switch replaces the engine under the layer
                // whose button asked for it.
                if (app_) app_->later([this] { watchThisNight(); });
            },
        .stop =
            [this] {
                if (app_) app_->later([this] { stopWatching(); });
            },
    };
}

void DesktopGame::watchThisNight() {
    // Checked again because the night may have ended between the button and this deferred call.
    if (!recorder_ || !recorder_->recording()) return;
    // The night ends here: it is kept as any other, and watched from what was kept.
    recorder_->finish();
    // Relies on finish() having passed the bytes to the recorder's callback, which fills
    // lastNight_.
    replay::Replay replay = replay::Replay::parse(lastNight_, replay::kRulesVersion);
    if (!replay.ok()) {
        err_ << "quillmarsh: this night cannot be watched again: it " << replay.refused().why << "\n";
        return;
    }
    watch(std::move(replay));
}

void DesktopGame::watch(replay::Replay replay) {
    if (!app_ || playback_) return;
    // Saved before the live session goes, so that startLive() can give it to the next one.
    development_ = session_->engine().isDevelopmentEnvironment();
    app_->releaseEngine();
    recorder_.reset();
    session_.reset();
    // Built in order of dependence: the session's setup comes from watching_, which refers to
    // replay_, and playback_ refers to both the engine and replay_.
    replay_.emplace(std::move(replay));
    watching_ = std::make_unique<replay::Watching>(*replay_);
    session_.emplace(watching_->setup(told_, &err_));
    replay::Watching::silence(*session_);
    playback_ = std::make_unique<replay::Playback>(session_->engine(), *replay_);
    app_->useEngine(session_->engine(), {}, true);
    if (!playback_->start()) {
        err_ << "quillmarsh: the replay cannot be watched: " << *playback_->parted() << "\n";
        stopWatching();
        return;
    }
    app_->watch(*playback_, [this] { stopWatching(); });
}

// Undoes watch() in reverse and returns to a fresh live session at the home scene, not to the
// night that was watched. A second call does nothing, as when the stop button and the end of the
// replay both ask. app_ needs no check, since playback_ is only made once a window is attached.
void DesktopGame::stopWatching() {
    if (!playback_) return;
    // With no frame played, the failure to start was already printed by watch().
    if (playback_->parted() && playback_->framesPlayed() > 0) {
        err_ << "quillmarsh: the replay did not play as it was recorded: " << *playback_->parted() << "\n";
    }
    app_->releaseEngine();
    playback_.reset();
    session_.reset();
    watching_.reset();
    replay_.reset();
    startLive();
    app_->useEngine(session_->engine(), houseAds(), false);
    session_->engine().startScene(session_->engine().homeScene());
}

}  // namespace qm
