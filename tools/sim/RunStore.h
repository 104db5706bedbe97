// The settings store of one run: a fresh in-memory store, or the database file named by
// --store. The runner never uses the player's own data directory, never moves a bad
// file aside and never creates one it cannot read back.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "platform/store/SettingsStore.h"

namespace qm::sim {

// The directory the game keeps the player's settings in, worked out as the game does
// but without creating it; empty when there is none.
std::filesystem::path playerDataDirWithoutCreating();

// Opens the run's store and writes the --set-* values into it. Returns null and sets
// `error` (one line, naming the file) when the file cannot be used.
std::unique_ptr<SettingsStore> openRunStore(const Options& options, std::string& error);

}  // namespace qm::sim
