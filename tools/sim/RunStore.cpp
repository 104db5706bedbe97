#include "RunStore.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "Parse.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace qm::sim {

namespace fs = std::filesystem;

namespace {

fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

// Whether `path` is `dir` or lies somewhere under it, after resolving links and "..".
bool isInside(const fs::path& path, const fs::path& dir) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec) return false;
    return std::mismatch(d.begin(), d.end(), p.begin(), p.end()).first == d.end();
}

// A report from the store while the run plays: one line on standard error.
void reportLine(std::string_view line) {
    std::string flat(line);
    for (char& c : flat) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    std::fprintf(stderr, "quillmarsh-sim: %s\n", flat.c_str());
}

std::unique_ptr<SettingsStore> openFile(const fs::path& file, std::string& error) {
    const std::string where = "--store " + quote(file.string());
    if (const fs::path data = playerDataDirWithoutCreating(); !data.empty() && isInside(file, data)) {
        // Test runs must never change what the player has saved.
        error =
            where + ": is inside the player's data directory " + quote(data.string()) + "; the runner never uses it";
        return nullptr;
    }
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = where + ": is a directory";
        return nullptr;
    }
    SqliteStoreOptions options;
    options.report = reportLine;
    SqliteStore::OpenResult result = SqliteStore::open(file, options);
    switch (result.status) {
    case SqliteStore::OpenStatus::Opened: return std::move(result.store);
    case SqliteStore::OpenStatus::Corrupt:
        // Unlike the game, the runner leaves a file it cannot read exactly as it was.
        error = where + ": not a settings database (" + result.reason + "); left untouched";
        break;
    case SqliteStore::OpenStatus::Newer:
        error = where + ": written by a newer version of the game (" + result.reason + "); left untouched";
        break;
    case SqliteStore::OpenStatus::Unavailable: error = where + ": cannot be used (" + result.reason + ")"; break;
    }
    for (char& c : error) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return nullptr;
}

}  // namespace

fs::path playerDataDirWithoutCreating() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else if (fs::path home = homeDirectory(); !home.empty()) {
        base = home / ".local" / "share";
    } else {
        return {};
    }
    return base / "quillmarsh";
}

std::unique_ptr<SettingsStore> openRunStore(const Options& options, std::string& error) {
    std::unique_ptr<SettingsStore> store;
    if (options.storePath) {
        store = openFile(*options.storePath, error);
        if (!store) return nullptr;
    } else {
        store = std::make_unique<MemoryStore>();
    }
    for (const StoredEntry& entry : options.settings) {
        if (const auto* i = std::get_if<std::int32_t>(&entry.value)) {
            store->setInt(entry.key, *i);
        } else if (const auto* f = std::get_if<float>(&entry.value)) {
            store->setFloat(entry.key, *f);
        } else {
            store->setString(entry.key, std::get<std::string>(entry.value));
        }
    }
    return store;
}

}  // namespace qm::sim
