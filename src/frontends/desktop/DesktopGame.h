// The game as the desktop runs it: the asset files, the player's store, the analytics
// file, the device language and the clipboard, handed to a GameSession that wires the
// offline advertising networks, the share sheet and the engine with the game's scene
// list. Screenshots (and tests) use an in-memory store and keep analytics in memory, so
// they never touch the player's files.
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
#include "session/GameSession.h"

namespace qm {

enum class PlayerFiles { Use, Leave };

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
    // Routes the share sheet's notices to the app.
    void attach(desktop::DesktopApp& app);

private:
    std::vector<std::filesystem::path> roots_;
    FileResources resources_;
    ToldMissingPictures told_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AnalyticsService> analytics_;
    desktop::SdlDeviceLanguage language_;
    desktop::SdlClipboard clipboard_;
    desktop::DesktopApp* app_ = nullptr;
    // Last, so it ends before the store, the analytics file and the clipboard it uses.
    std::optional<GameSession> session_;
};

}  // namespace qm
