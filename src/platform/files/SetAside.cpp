/*
 * Moves a file out of the way under a free, time-stamped name beside it, then flushes the
 * directory so that the rename reaches the disk.
 */
#include "platform/files/SetAside.h"

#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#include <string>

namespace qm {

namespace fs = std::filesystem;

namespace {

fs::path withSuffix(fs::path path, std::string_view suffix) {
    path += suffix;
    return path;
}

bool present(const fs::path& path) {
    std::error_code ignored;
    // symlink_status does not follow links, so a dangling link also counts as taken; a path that
    // cannot be examined counts as absent.
    return fs::exists(fs::symlink_status(path, ignored));
}

}  // namespace

fs::path asideName(const fs::path& file, std::span<const std::string_view> companions) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const fs::path base = withSuffix(withSuffix(file, ".corrupt-"), stamp);
    for (int n = 1;; ++n) {
        const fs::path candidate = n == 1 ? base : withSuffix(withSuffix(base, "-"), std::to_string(n));
        bool taken = present(candidate);
        for (const std::string_view suffix : companions) taken = taken || present(withSuffix(candidate, suffix));
        // Past that many, the caller refuses the taken name rather than replace it.
        if (!taken || n >= 1000) return candidate;
    }
}

void syncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current directory.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

fs::path setAside(const fs::path& file, std::error_code& error) {
    const fs::path aside = asideName(file);
    // asideName stops searching at 1000 and may return a taken name, which the rename would
    // silently replace.
    if (present(aside)) {
        error = std::make_error_code(std::errc::file_exists);
        return {};
    }
    fs::rename(file, aside, error);
    if (error) return {};
    syncDirectory(file.parent_path());
    return aside;
}

}  // namespace qm
