// The game as the desktop runs it: the asset files, the player's store, the analytics
// file, the device language and the clipboard, handed to a GameSession that wires the
// offline advertising networks, the share sheet and the engine with the game's scene
// list. Screenshots (and tests) use an in-memory store and keep analytics in memory, so
// they never touch the player's files. Every night played is recorded, and kept among
// the player's files; watching one again ends the game's session for one of its own
// (replay/Playback.h) and comes back to the menu when it is over.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/services/Analytics.h"
#include "frontends/desktop/DesktopApp.h"
#include "frontends/desktop/SdlClipboard.h"
#include "frontends/desktop/SdlDeviceLanguage.h"
#include "platform/store/SettingsStore.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "replay/ReplayFolder.h"
#include "session/GameSession.h"

namespace qm {

enum class PlayerFiles { Use, Leave };

// `--replay FILE`, checked before anything opens: the replay to watch, or why not. A
// refused file is told in one line on the error stream; one recorded under other rules
// is also told in the window, in the player's language; any other refusal ends the game.
struct ReplayToWatch {
    std::optional<replay::Replay> replay;
    bool otherVersion = false;
    bool refused = false;  // not a replay this game can show at all
};
ReplayToWatch openReplayToWatch(const std::filesystem::path& file, std::ostream& err);

// The game's files as the desktop hands them to the engine: a picture the game asks for
// and does not find is named once on the error stream, and a game with no pictures at
// all says so once instead; the game goes on drawing what it has.
class ToldMissingPictures final : public Resources {
public:
    ToldMissingPictures(const FileResources& files, const std::vector<std::filesystem::path>& roots, std::ostream& err);

    bool hasPicture(std::string_view path) const override;
    std::optional<double> soundLength(std::string_view path) const override { return files_.soundLength(path); }
    std::filesystem::path pictureFile(std::string_view path) const override { return files_.pictureFile(path); }
    std::filesystem::path soundFile(std::string_view path) const override { return files_.soundFile(path); }

private:
    const FileResources& files_;
    std::ostream& err_;
    bool none_;
    mutable std::set<std::string, std::less<>> told_;
};

// The share sheet tells what it did in its own fixed words (the runner's traces keep
// them); the player reads them in the game's language. Any other notice is as given.
std::string noticeInLanguage(const std::string& notice);

class DesktopGame {
public:
    DesktopGame(PlayerFiles files, std::ostream& err);
    ~DesktopGame();
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    Engine& engine() { return session_->engine(); }
    FileResources& resources() { return resources_; }
    SettingsStore& store() { return *store_; }
    present::HouseAds houseAds() { return {session_->offlineAdUnit(), session_->offlinePlacement()}; }
    // Routes the share sheet's notices to the app, and lets it swap the game it shows.
    void attach(desktop::DesktopApp& app);

    // What the window's replay layer asks of the game (for DesktopOptions::replays).
    present::ReplayHooks replayHooks();
    // Plays `replay` in the window (attached) instead of the game, then the menu.
    void watch(replay::Replay replay);
    // The `--replay` file's replay, or the window's message that it is of another version.
    void watch(ReplayToWatch request);
    bool watching() const { return playback_ != nullptr; }
    // The last night recorded, as its file.
    const std::string& lastNight() const { return lastNight_; }
    // Where the player's replays are kept; null with PlayerFiles::Leave.
    const replay::ReplayFolder* replayFolder() const { return folder_.get(); }
    // The session now running (the game's, or the replay's while watching), the replay
    // being watched and what the game has sent.
    GameSession& session() { return *session_; }
    const replay::Playback* playback() const { return playback_.get(); }
    const AnalyticsService& analytics() const { return *analytics_; }

private:
    void startLive();
    void watchThisNight();
    void stopWatching();

    std::vector<std::filesystem::path> roots_;
    FileResources resources_;
    ToldMissingPictures told_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AnalyticsService> analytics_;
    desktop::SdlDeviceLanguage language_;
    desktop::SdlClipboard clipboard_;
    desktop::DesktopApp* app_ = nullptr;
    std::ostream& err_;
    bool development_ = false;
    std::unique_ptr<replay::ReplayFolder> folder_;
    std::string lastNight_;
    // While watching: the replay, its session's setup and the playback.
    std::optional<replay::Replay> replay_;
    std::unique_ptr<replay::Watching> watching_;
    // Last, so it ends before the store, the analytics file and the clipboard it uses.
    std::optional<GameSession> session_;
    // Before the session: they hear its engine.
    std::unique_ptr<replay::Recorder> recorder_;
    std::unique_ptr<replay::Playback> playback_;
};

}  // namespace qm
