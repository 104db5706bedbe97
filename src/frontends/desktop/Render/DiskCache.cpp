/*
 * Stores each entry in one file named after its key's hash: a fixed header, then the key, the head
 * and the bulk. `write` builds the file without holding the mutex, then takes it to bring the
 * running byte count up to date and to call `trim` once that passes the limit. `read` takes no
 * lock, because a rename swaps whole files and an opened file stays readable after its name is
 * replaced. Whichever of `write` and `size` first needs the byte count walks the folder for it;
 * later writes only adjust the number.
 */
#include "frontends/desktop/Render/DiskCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/files/ReadableFile.h"

namespace qm::desktop {

namespace {

constexpr char kMagic[4] = {'Q', 'M', 'C', '1'};
// `read` refuses any other number, so a change to the header or to the order of the parts needs a
// new one here.
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxKey = 4096;
// `read` checks the header's lengths against these limits before it allocates, since the checksum
// can only be verified once everything is loaded.
constexpr std::uint32_t kMaxHead = 1u << 20;
constexpr const char* kSuffix = ".qmc";

// Written and read as raw memory, so the field order and the machine's byte order are part of the
// file format. The fields fill 40 bytes without padding.
struct Header {
    char magic[4];
    std::uint32_t version;
    std::uint64_t keyHash;
    std::uint32_t keyLength;
    std::uint32_t headLength;
    std::uint64_t bulkWords;
    std::uint64_t checksum;
};

// Multiplying carries bits only upwards, so the high half is folded into the low half before and
// after it.
std::uint64_t mix(std::uint64_t h) {
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93ull;
    h ^= h >> 32;
    return h;
}

// Each part has its own seed, so an equal key and head don't cancel out under the XOR.
std::uint64_t checksumOf(std::string_view key, std::string_view head, const std::uint32_t* bulk, std::size_t words) {
    return hashBytes(key.data(), key.size(), 1) ^ mix(hashBytes(head.data(), head.size(), 2)) ^
           hashBytes(bulk, words * 4, 3);
}

// `write` may take fewer bytes than asked, so this goes on from where it stopped and retries after
// a signal. A size of zero succeeds without touching `data`, which lets an empty head or bulk
// through.
bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(ReadableFile& file, void* into, std::size_t size) {
    const auto got = file.read(into, size);
    return got && *got == size;
}

}  // namespace

// Takes eight bytes a round, then the rest padded with zeros: 11 bytes make one round and a tail
// of 3. The size is mixed in as well, so that trailing zero bytes still change the result. File
// names come from this hash, so changing it leaves the existing entries unfindable until `trim`
// drops them.
std::uint64_t hashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ (seed * 0xff51afd7ed558ccdull) ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ mix(w * 0xc4ceb9fe1a85ec53ull)) * 0x9e3779b97f4a7c15ull;
        h = (h << 27) | (h >> 37);
    }
    std::uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, p + i, size - i);
    h = (h ^ mix(tail + size)) * 0x9e3779b97f4a7c15ull;
    return mix(h);
}

DiskCache::DiskCache(std::filesystem::path dir, std::uint64_t limitBytes) : dir_(std::move(dir)), limit_(limitBytes) {}

// Fills the digits from the last to the first and keeps leading zeros: a hash of 0x2f gives
// "000000000000002f.qmc".
std::filesystem::path DiskCache::fileOf(std::string_view key) const {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t h = hashBytes(key.data(), key.size());
    std::string name(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) name[static_cast<std::size_t>(i)] = kHex[h & 15];
    return dir_ / (name + kSuffix);
}

std::optional<DiskCache::Entry> DiskCache::read(std::string_view key) const {
    if (!enabled()) return std::nullopt;
    const std::filesystem::path file = fileOf(key);
    // Never waits: a pipe or a device in an entry's place is refused unopened.
    ReadableFile in = ReadableFile::open(file, FileAccept::Regular);
    if (!in) return std::nullopt;
    Header h{};
    if (!readAll(in, &h, sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0 || h.version != kVersion ||
        h.keyLength != key.size() || h.keyLength > kMaxKey || h.headLength > kMaxHead || h.bulkWords > kMaxEntry / 4 ||
        h.keyHash != hashBytes(key.data(), key.size())) {
        return std::nullopt;
    }
    std::string storedKey(h.keyLength, '\0');
    // Two keys with the same hash share a file name; comparing the whole key makes the one not
    // stored there a miss.
    if (!readAll(in, storedKey.data(), storedKey.size()) || storedKey != key) return std::nullopt;
    Entry entry;
    entry.head.resize(h.headLength);
    entry.bulk.resize(static_cast<std::size_t>(h.bulkWords));
    if (!readAll(in, entry.head.data(), entry.head.size()) || !readAll(in, entry.bulk.data(), entry.bulk.size() * 4)) {
        return std::nullopt;
    }
    char extra;
    // One more read must report the end of the file, so a file longer than its header says is
    // refused.
    if (const auto more = in.read(&extra, 1); !more || *more != 0) return std::nullopt;
    if (checksumOf(key, entry.head, entry.bulk.data(), entry.bulk.size()) != h.checksum) return std::nullopt;
    // Used now: the last to go when the folder is trimmed.
    ::utimensat(AT_FDCWD, file.c_str(), nullptr, 0);
    return entry;
}

// `lstat` doesn't follow links, so a symbolic link in an entry's place counts as absent. The
// entry's time of use stays as it was.
bool DiskCache::contains(std::string_view key) const {
    struct stat st {};
    return enabled() && ::lstat(fileOf(key).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void DiskCache::write(std::string_view key, std::string_view head, const std::uint32_t* bulk, std::size_t bulkWords) {
    if (!enabled() || key.size() > kMaxKey || head.size() > kMaxHead || bulkWords > kMaxEntry / 4) return;
    // Errors here are ignored: if the folder can't be made, opening the temporary file fails and
    // the write ends there.
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    ::chmod(dir_.c_str(), 0700);
    const std::filesystem::path file = fileOf(key);
    std::uint64_t serial;
    {
        std::lock_guard lock(mutex_);
        serial = ++serial_;
    }
    // The process id and the serial keep two writers of one key on separate files. The name has no
    // `.qmc` extension, so an unfinished file is never counted as an entry.
    const std::filesystem::path temp =
        dir_ / (".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(serial) + "-" + file.stem().string());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.keyHash = hashBytes(key.data(), key.size());
    h.keyLength = static_cast<std::uint32_t>(key.size());
    h.headLength = static_cast<std::uint32_t>(head.size());
    h.bulkWords = bulkWords;
    h.checksum = checksumOf(key, head, bulk, bulkWords);
    const bool ok = writeAll(fd, &h, sizeof h) && writeAll(fd, key.data(), key.size()) &&
                    writeAll(fd, head.data(), head.size()) && writeAll(fd, bulk, bulkWords * 4);
    // `close` comes first in the test so that the descriptor is released even after a failed
    // write; its own result counts because a delayed write error can surface there.
    if (::close(fd) != 0 || !ok) {
        ::unlink(temp.c_str());
        return;
    }
    // The old entry's size has to be taken before the rename, which removes that file.
    struct stat old {};
    const bool replaced = ::stat(file.c_str(), &old) == 0;
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return;
    }
    const std::uint64_t bytes = sizeof h + key.size() + head.size() + bulkWords * 4;
    std::lock_guard lock(mutex_);
    if (!counted_) {
        // The folder as earlier runs left it, counted once (this entry included).
        counted_ = true;
        size_ = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
            if (e.path().extension() == kSuffix && e.is_regular_file(ec)) size_ += e.file_size(ec);
        }
    } else {
        size_ += bytes;
        // With 1000 bytes counted, a 300-byte entry replacing one of 200 leaves 1100. The `min`
        // keeps the unsigned count from wrapping below zero when it lags behind the folder.
        if (replaced) size_ -= std::min<std::uint64_t>(size_, static_cast<std::uint64_t>(old.st_size));
    }
    if (size_ > limit_) trim();
}

// Adds the folder up afresh, so any drift in `size_`, such as from another process writing here,
// ends with this call.
void DiskCache::trim() {
    // Under the lock: the entries used longest ago go until a quarter of the limit is free.
    struct Found {
        std::filesystem::path path;
        std::filesystem::file_time_type used;
        std::uint64_t bytes;
    };
    std::vector<Found> found;
    std::error_code ec;
    std::uint64_t total = 0;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
        if (!e.is_regular_file(ec)) continue;
        const auto used = e.last_write_time(ec);
        const std::string name = e.path().filename().string();
        // Recent temporary files stay, as another thread or process may still be writing them.
        if (name.rfind(".tmp-", 0) == 0) {
            // Left by a run that stopped while writing.
            if (now - used > std::chrono::minutes(10)) std::filesystem::remove(e.path(), ec);
            continue;
        }
        if (e.path().extension() != kSuffix) continue;
        const std::uint64_t bytes = e.file_size(ec);
        total += bytes;
        found.push_back({e.path(), used, bytes});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.used < b.used; });
    for (const Found& f : found) {
        // A limit of 160 MiB trims down to 120 MiB, so the next few writes don't each trigger
        // another walk through the folder.
        if (total <= limit_ / 4 * 3) break;
        // An entry that couldn't be removed keeps its bytes in the total.
        if (std::filesystem::remove(f.path, ec)) total -= f.bytes;
    }
    size_ = total;
}

// Counts the folder on the first call and marks it counted, so that a later `write` adds to this
// number instead of walking the folder again.
std::uint64_t DiskCache::size() const {
    std::lock_guard lock(mutex_);
    if (!counted_ && enabled()) {
        counted_ = true;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_, ec)) {
            if (e.path().extension() == kSuffix && e.is_regular_file(ec)) size_ += e.file_size(ec);
        }
    }
    return size_;
}

// A relative path in either variable is ignored. The empty result makes a `DiskCache` built from
// it disabled.
std::filesystem::path playerCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "quillmarsh";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::filesystem::path(home) / ".cache" / "quillmarsh";
    return {};
}

}  // namespace qm::desktop
