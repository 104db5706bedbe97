// Opens the player's settings for the game: the SQLite file in the player's data
// directory or, when that file cannot be used, an in-memory store for this run. Each
// problem is told in one line on the report sink; no file is ever deleted.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "platform/store/SqliteStore.h"

namespace qm {

inline constexpr std::string_view kPlayerStoreFileName = "settings.sqlite3";

// $XDG_DATA_HOME/quillmarsh, else ~/.local/share/quillmarsh, created when missing (a
// failure to create it is left to openPlayerStore to report). Empty when neither an
// absolute XDG_DATA_HOME nor a home directory is known.
std::filesystem::path playerDataDir();

// Every place the player's data directory may be, whichever the game would pick now:
// an absolute XDG_DATA_HOME's, HOME's and the password database's home's, each once.
// Nothing is created. Tools that must never touch the player's files refuse all of them.
std::vector<std::filesystem::path> playerDataDirCandidates();

// Never fails and never blocks longer than the options' busy timeout per step:
// - a damaged, truncated or foreign file is renamed to
//   "settings.sqlite3.corrupt-<UTC time>" and the game starts afresh with defaults;
// - a file of a newer game version is left untouched, the run uses memory;
// - a directory or file that cannot be used gives memory for this run, starting from
//   whatever could still be read.
std::unique_ptr<SettingsStore> openPlayerStore(const std::filesystem::path& dataDir, SqliteStoreOptions options = {});

}  // namespace qm
