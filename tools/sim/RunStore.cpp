#include "RunStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "play/Parse.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/PlayerStore.h"
#include "platform/store/SqliteStore.h"

namespace qm::sim {

namespace fs = std::filesystem;

namespace {

struct Identity {
    dev_t device;
    ino_t inode;
    bool operator==(const Identity&) const = default;
};

std::optional<Identity> identityOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

// Whether `path` is `dir` or lies somewhere under it: by name after resolving links and
// "..", and by the identity of each directory on the way up (a bind mount, a second name).
bool isInside(const fs::path& path, const fs::path& dir) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) return false;
    const fs::path d = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (!ec && std::mismatch(d.begin(), d.end(), p.begin(), p.end()).first == d.end()) return true;
    const std::optional<Identity> target = identityOf(dir);
    if (!target) return false;
    for (fs::path up = p;; up = up.parent_path()) {
        if (identityOf(up) == target) return true;
        if (up == up.root_path() || up.empty()) return false;
    }
}

// A file of the player's data directory that `file` is, under another name; empty if none.
fs::path sameFileIn(const fs::path& file, const fs::path& dir) {
    const std::optional<Identity> identity = identityOf(file);
    if (!identity) return {};
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (identityOf(it->path()) == identity) return it->path();
    }
    return {};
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
    const std::string where = "--store " + play::quote(file.string());
    // Test runs must never change what the player has saved, wherever the game keeps it.
    for (const fs::path& data : playerDataDirCandidates()) {
        if (isInside(file, data)) {
            error = where + ": is inside the player's data directory " + play::quote(data.string()) +
                    "; the runner never uses it";
            return nullptr;
        }
        if (const fs::path same = sameFileIn(file, data); !same.empty()) {
            error = where + ": is the player's own " + play::quote(same.string()) +
                    " under another name; the runner never uses it";
            return nullptr;
        }
    }
    std::error_code ec;
    if (fs::is_directory(file, ec)) {
        error = where + ": is a directory";
        return nullptr;
    }
    // A journal left by a writer killed mid-write is rolled back before the file can be
    // judged, so a file refused after that was changed back to its last commit, not untouched.
    const fs::path journal = file.string() + "-journal";
    const bool hadJournal = fs::exists(journal, ec);
    SqliteStoreOptions options;
    options.report = reportLine;
    SqliteStore::OpenResult result = SqliteStore::open(file, options);
    const std::string left = hadJournal && !fs::exists(journal, ec)
                                 ? "; its unfinished write was rolled back, nothing else changed"
                                 : "; left untouched";
    switch (result.status) {
    case SqliteStore::OpenStatus::Opened: return std::move(result.store);
    case SqliteStore::OpenStatus::Corrupt:
        // Unlike the game, the runner leaves a file it cannot read as it was.
        error = where + ": not a settings database (" + result.reason + ")" + left;
        break;
    case SqliteStore::OpenStatus::Newer:
        error = where + ": written by a newer version of the game (" + result.reason + ")" + left;
        break;
    case SqliteStore::OpenStatus::Unavailable: error = where + ": cannot be used (" + result.reason + ")"; break;
    }
    for (char& c : error) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    }
    return nullptr;
}

}  // namespace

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
