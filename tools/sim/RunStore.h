// The settings store of one run: a fresh in-memory store, or the database file named by
// --store. The runner never uses the player's own data directory nor the player's file
// under any other name (a link, a hard link), never moves a bad file aside and never
// creates one it cannot read back.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Options.h"
#include "platform/store/SettingsStore.h"

namespace qm::sim {

// Opens the run's store and writes the --set-* values into it. Returns null and sets
// `error` (one line, naming the file) when the file cannot be used.
std::unique_ptr<SettingsStore> openRunStore(const Options& options, std::string& error);

}  // namespace qm::sim
