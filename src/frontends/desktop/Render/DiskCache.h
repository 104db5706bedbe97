// What the desktop draws, kept between runs in $XDG_CACHE_HOME/quillmarsh/ (else
// ~/.cache/quillmarsh/): a picture at a pixel size, a text in a style, each under a key
// naming everything its pixels come from, so a start or a scene load that finds them
// reads a file instead of drawing. An entry is written whole under a temporary name and
// renamed into place; a read checks the entry's whole key, its length and a checksum of
// what it holds, so a stale, cut or damaged entry is a miss (drawn again and written
// over), never shown. The folder is kept under a size limit by dropping the entries used
// longest ago. Safe to use from several threads at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::desktop {

// A fast 64-bit hash of bytes (not a cryptographic one); `seed` gives independent ones.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed = 0);

class DiskCache {
public:
    static constexpr std::uint64_t kDefaultLimit = 160ull << 20;
    // The largest entry read; no picture of the game comes near it.
    static constexpr std::size_t kMaxEntry = 256u << 20;

    // `dir` empty: a cache that keeps nothing (tests, screenshots).
    explicit DiskCache(std::filesystem::path dir, std::uint64_t limitBytes = kDefaultLimit);

    bool enabled() const { return !dir_.empty(); }
    const std::filesystem::path& dir() const { return dir_; }

    // An entry's parts: the small head (what it is) and its bulk (pixels).
    struct Entry {
        std::string head;
        std::vector<std::uint32_t> bulk;
    };
    // The entry stored under `key`, nothing when there is none or it fails its checks.
    std::optional<Entry> read(std::string_view key) const;
    // Whether an entry is stored under `key`, unchecked (a later read may still refuse it).
    bool contains(std::string_view key) const;
    // Stores the entry under `key`, replacing any; failures (a full disk) are quiet.
    void write(std::string_view key, std::string_view head, const std::uint32_t* bulk, std::size_t bulkWords);

    // The bytes the folder's entries take now (as this process knows them).
    std::uint64_t size() const;

private:
    std::filesystem::path fileOf(std::string_view key) const;
    void trim();

    std::filesystem::path dir_;
    std::uint64_t limit_;
    mutable std::mutex mutex_;
    mutable bool counted_ = false;
    mutable std::uint64_t size_ = 0;
    std::uint64_t serial_ = 0;
};

// The player's cache folder: $XDG_CACHE_HOME/quillmarsh when that is an absolute path,
// else ~/.cache/quillmarsh; empty when neither is known.
std::filesystem::path playerCacheDir();

}  // namespace qm::desktop
