/*
 * Finds the player's data directory and opens the settings database there, falling back to a
 * MemoryStore when that fails. openPlayerStore() acts on the status from SqliteStore::open(): a
 * newer or unavailable file leads to memory, while a corrupt one is renamed by moveAside() and a
 * second open makes a fresh database. Paths that give up on the file go through one helper that
 * reports the reason and marks the store MemoryOnly.
 */
#include "platform/store/PlayerStore.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/SetAside.h"
#include "platform/store/MemoryStore.h"

namespace qm {

namespace {

namespace fs = std::filesystem;

// The files SQLite keeps next to a database; they belong to it and move with it.
constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

// Uses += rather than /, which extends the file name: "settings.sqlite3" becomes
// "settings.sqlite3-wal", not a path inside a directory.
fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

fs::path passwordHome() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir != nullptr &&
        *found->pw_dir != '\0') {
        // The returned path copies the text, which is needed because pw_dir points into the local
        // buffer.
        return found->pw_dir;
    }
    return {};
}

fs::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    return passwordHome();
}

// A relative XDG_DATA_HOME is treated as unset, since it would make the directory depend on where
// the game was started.
fs::path xdgDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && fs::path(xdg).is_absolute()) return xdg;
    return {};
}

// Renames `file` and its companions to one aside name; all or nothing.
fs::path moveAside(const fs::path& file, std::error_code& error) {
    const fs::path aside = asideName(file, kCompanionSuffixes);
    std::vector<std::pair<fs::path, fs::path>> moves;
    for (const std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        std::error_code ignored;
        // symlink_status does not follow links, so a dangling link counts as existing and is moved
        // as well.
        if (fs::exists(fs::symlink_status(companion, ignored))) {
            moves.emplace_back(companion, withSuffix(aside, suffix));
        }
    }
    // The database itself goes last, so a failure leaves it with its own log.
    moves.emplace_back(file, aside);
    for (std::size_t done = 0; done < moves.size(); ++done) {
        std::error_code ignored;
        // rename() would silently replace an existing file, so a taken target is turned into an
        // error first.
        if (fs::exists(fs::symlink_status(moves[done].second, ignored))) {
            error = std::make_error_code(std::errc::file_exists);
        } else {
            fs::rename(moves[done].first, moves[done].second, error);
        }
        // Undoes the finished moves in reverse. If the third of three fails, `done` is 2, and
        // moves 1 and 0 are renamed back; if the first fails, there is nothing to undo. The empty
        // result tells the caller to read `error`.
        if (error) {
            while (done-- > 0) fs::rename(moves[done].second, moves[done].first, ignored);
            return {};
        }
    }
    syncDirectory(file.parent_path());
    return aside;
}

}  // namespace

fs::path playerDataDir() {
    fs::path base = xdgDataHome();
    if (base.empty()) {
        const fs::path home = homeDirectory();
        if (home.empty()) return {};
        base = home / ".local" / "share";
    }
    const fs::path dir = base / "quillmarsh";
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    return dir;
}

std::vector<fs::path> playerDataDirCandidates() {
    std::vector<fs::path> dirs;
    // Duplicates are found by comparing paths as written, so two spellings that lead to one
    // directory through a link are both listed.
    auto add = [&dirs](const fs::path& base) {
        if (base.empty()) return;
        const fs::path dir = base / "quillmarsh";
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
    };
    add(xdgDataHome());
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        add(fs::path(home) / ".local" / "share");
    // Added even when HOME is set, which playerDataDir() would not do. With HOME at /tmp/x and a
    // password home of /home/p, both directories are listed.
    if (const fs::path home = passwordHome(); !home.empty()) add(home / ".local" / "share");
    return dirs;
}

std::unique_ptr<SettingsStore> openPlayerStore(const fs::path& dataDir, SqliteStoreOptions options) {
    // Paths and SQLite's messages may hold line breaks; each report stays one line.
    if (options.report) {
        // The old sink is moved into the lambda before the lambda replaces it, so the wrapper does
        // not call itself.
        options.report = [sink = std::move(options.report)](std::string_view line) {
            std::string flat(line);
            for (char& c : flat) {
                // Without the cast, bytes from 0x80 up would be negative where char is signed and
                // would turn into spaces, spoiling UTF-8 paths.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
            }
            sink(flat);
        };
    }
    const StoreReport report = options.report ? options.report : [](std::string_view) {};
    // `readable` holds the entries the run starts from; without it the store is empty and getters
    // return their fallbacks.
    auto inMemory = [&](const std::string& problem, const std::vector<StoredEntry>& readable = {}) {
        report("settings store: " + problem + "; settings are kept in memory for this run");
        return std::make_unique<MemoryStore>(readable, SaveState::MemoryOnly);
    };

    if (dataDir.empty()) {
        return inMemory("no data directory (neither XDG_DATA_HOME nor HOME is set)");
    }
    std::error_code error;
    fs::create_directories(dataDir, error);
    if (error) {
        return inMemory("cannot create the data directory " + dataDir.string() + " (" + error.message() + ")");
    }

    const fs::path file = dataDir / kPlayerStoreFileName;
    // `options` is passed as a copy, not moved, because the second open below needs it again.
    SqliteStore::OpenResult result = SqliteStore::open(file, options);
    switch (result.status) {
    case SqliteStore::OpenStatus::Opened: return std::move(result.store);
    case SqliteStore::OpenStatus::Newer:
        return inMemory(file.string() + " was written by a newer version of the game (" + result.reason +
                        "); it is left untouched");
    case SqliteStore::OpenStatus::Unavailable:
        // The only case that passes on rows: they were read before the file proved unusable for
        // writing.
        return inMemory("cannot use " + file.string() + " (" + result.reason + ")", result.readable);
    case SqliteStore::OpenStatus::Corrupt: break;
    }

    const std::string problem = file.string() + " is not a readable settings file (" + result.reason + ")";
    const fs::path aside = moveAside(file, error);
    // An empty name means the finished renames were undone, so a new database must not be started
    // over the old file.
    if (aside.empty()) {
        return inMemory(problem + " and cannot be moved aside (" + error.message() + "); it is left untouched");
    }
    // The old file is out of the way, so this open creates the database and its table. It is tried
    // once; another failure means memory for this run.
    SqliteStore::OpenResult fresh = SqliteStore::open(file, options);
    if (fresh.status != SqliteStore::OpenStatus::Opened) {
        return inMemory(problem + "; moved it to " + aside.string() + ", but cannot start a new one (" + fresh.reason +
                        ")");
    }
    report("settings store: " + problem + "; moved it to " + aside.string() + " and started afresh with defaults");
    return std::move(fresh.store);
}

}  // namespace qm
