/*
 * Answers questions about pictures and sounds by resource path, from three kinds of source.
 * FileResources walks its roots once, in its constructor, and afterwards answers from two maps.
 * FakeResources answers from the values its owner sets, and ListedResources by binary search in
 * sorted lists. wavLength supplies the lengths while the roots are indexed, and a sound it cannot
 * measure is left out of the index.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "platform/files/ReadableFile.h"

namespace qm {

std::string Resources::variantPath(std::string_view path, std::string_view variant) {
    const auto slash = path.rfind('/');
    // The folder keeps its trailing slash and is empty for a bare name, so "call3" in variant "uk"
    // becomes "uk/call3".
    const std::string_view dir = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(dir) + std::string(variant) + "/" + std::string(name);
}

bool FakeResources::isMissing(std::string_view path) const {
    return std::find(missing.begin(), missing.end(), path) != missing.end();
}

bool FakeResources::hasPicture(std::string_view path) const { return !path.empty() && !isMissing(path); }

// An entry in `missing` wins over one in `lengths`, and an empty path counts as missing.
std::optional<double> FakeResources::soundLength(std::string_view path) const {
    if (path.empty() || isMissing(path)) return std::nullopt;
    auto it = lengths.find(std::string(path));
    return it == lengths.end() ? defaultLength : it->second;
}

namespace {

std::uint32_t le32(const unsigned char* p) {
    // Little-endian whatever the host's byte order. The top byte is cast first because shifting it
    // as an int could reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// "Images/Cams/2-B" for root/Images/Cams/2-B.svg.
std::string resourceKey(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::filesystem::path rel = file.lexically_relative(root);
    // Drops the last extension only: "a.b.svg" gives "a.b".
    rel.replace_extension();
    return rel.generic_string();
}

}  // namespace

// Walks the chunks after the 12-byte header until it meets "data", whose declared size over the
// byte rate is the length; the samples themselves are not read. With a byte rate of 88200, a data
// size of 176400 gives 2.0 seconds.
std::optional<double> wavLength(const std::filesystem::path& file) {
    ReadableFile in = ReadableFile::open(file, FileAccept::Regular);
    if (!in) return std::nullopt;
    auto readExactly = [&in](unsigned char* into, std::size_t size) { return in.read(into, size) == size; };
    unsigned char header[12];
    if (!readExactly(header, 12)) return std::nullopt;
    if (std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(header) + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::uint32_t byteRate = 0;
    unsigned char chunk[8];
    while (readExactly(chunk, 8)) {
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const std::uint32_t size = le32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            // The size check also keeps size - 16 below from wrapping round.
            if (size < 16 || !readExactly(fmt, 16)) return std::nullopt;
            byteRate = le32(fmt + 8);
            // Skips what is left of a longer format chunk. Chunks are padded to an even length and
            // the size leaves the pad byte out, so an odd size skips one more: 17 skips 2.
            if (!in.skip(size - 16 + (size & 1))) return std::nullopt;
        } else if (id == "data") {
            // No format chunk with a usable rate came before the data, so there is nothing to
            // divide by.
            if (byteRate == 0) return std::nullopt;
            return static_cast<double>(size) / byteRate;
        } else if (!in.skip(static_cast<long long>(size) + (size & 1))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

FileResources::FileResources(std::vector<std::filesystem::path> roots) {
    for (const auto& root : roots) {
        std::error_code ec;
        // A root that does not exist is passed over, so callers may list folders that might be
        // absent.
        if (!std::filesystem::is_directory(root, ec)) continue;
        // The error_code overloads do not throw file system errors; a failed step ends the walk of
        // this root and the next root still gets its turn.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const auto& file = it->path();
            const std::string ext = file.extension().string();
            const std::string key = resourceKey(root, file);
            if (ext == ".svg") {
                // try_emplace keeps the entry already there, so for the same key an earlier root
                // wins over a later one.
                pictures_.try_emplace(key, file);
            } else if (ext == ".wav") {
                // An unreadable sound takes no key, which leaves it free for a readable file in a
                // later root.
                if (auto length = wavLength(file)) sounds_.try_emplace(key, Sound{file, *length});
            }
        }
    }
}

bool FileResources::hasPicture(std::string_view path) const { return pictures_.count(std::string(path)) != 0; }

std::optional<double> FileResources::soundLength(std::string_view path) const {
    auto it = sounds_.find(std::string(path));
    if (it == sounds_.end()) return std::nullopt;
    return it->second.length;
}

std::filesystem::path FileResources::pictureFile(std::string_view path) const {
    auto it = pictures_.find(std::string(path));
    return it == pictures_.end() ? std::filesystem::path{} : it->second;
}

std::filesystem::path FileResources::soundFile(std::string_view path) const {
    auto it = sounds_.find(std::string(path));
    return it == sounds_.end() ? std::filesystem::path{} : it->second.file;
}

std::vector<std::string> FileResources::picturePaths() const {
    std::vector<std::string> out;
    for (const auto& [key, file] : pictures_) out.push_back(key);
    // The map's order is unspecified; sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> FileResources::soundPaths() const {
    std::vector<std::string> out;
    for (const auto& [key, sound] : sounds_) out.push_back(key);
    std::sort(out.begin(), out.end());
    return out;
}

const ListedAsset* ListedResources::find(std::span<const ListedAsset> list, std::string_view path) {
    // The list must already be sorted by listedBefore, or entries can be missed. That order puts
    // "b" before "aa", unlike a plain string sort.
    const auto it = std::lower_bound(list.begin(), list.end(), path,
                                     [](const ListedAsset& a, std::string_view p) { return listedBefore(a.path, p); });
    // lower_bound gives the first entry not before `path`, which may be a different one or the
    // end, hence both tests.
    return it != list.end() && it->path == path ? &*it : nullptr;
}

std::optional<double> ListedResources::soundLength(std::string_view path) const {
    const ListedAsset* sound = find(sounds_, path);
    if (!sound) return std::nullopt;
    return sound->length;
}

std::filesystem::path ListedResources::pictureFile(std::string_view path) const {
    const ListedAsset* picture = find(pictures_, path);
    return picture ? std::filesystem::path(picture->file) : std::filesystem::path{};
}

std::filesystem::path ListedResources::soundFile(std::string_view path) const {
    const ListedAsset* sound = find(sounds_, path);
    return sound ? std::filesystem::path(sound->file) : std::filesystem::path{};
}

std::vector<std::filesystem::path> defaultAssetRoots() {
    // An empty variable counts as unset. A set one becomes the single root and is not checked
    // here.
    if (const char* env = std::getenv("QM_ASSETS"); env && *env) return {env};
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two levels up from the executable: /opt/x/bin/app leads to /opt/x/share.
        const auto installed = exe.parent_path().parent_path() / "share" / "quillmarsh";
        if (std::filesystem::is_directory(installed / "assets", ec)) {
            return {installed / "assets", installed / "generated-assets"};
        }
    }
    return {QM_SOURCE_ASSETS, QM_BUILD_ASSETS};
}

}  // namespace qm
