// Keeping a file the game cannot use: it is renamed beside itself with the time it was
// found ("settings.sqlite3.corrupt-20250101T120000Z"), never deleted, so a player or a
// developer can still look at it. The settings store and the desktop preferences use it.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <system_error>

namespace qm {

// "<file>.corrupt-<UTC time>", with "-2", "-3"… when taken; a name is taken when it or
// it with any of `companions` appended exists.
std::filesystem::path asideName(const std::filesystem::path& file, std::span<const std::string_view> companions = {});

// Flushes a directory's entries (a rename in it) to the disk; errors are ignored.
void syncDirectory(const std::filesystem::path& dir);

// Renames `file` to its aside name and syncs the directory. Returns the new name, or an
// empty path with `error` set; never replaces another file.
std::filesystem::path setAside(const std::filesystem::path& file, std::error_code& error);

}  // namespace qm
