#include "platform/files/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace qm {

namespace {

// In words, for a file type other than a regular file; empty for a regular one.
std::string kindOf(mode_t mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "an unknown kind of file";
}

bool accepted(mode_t mode, FileAccept accept) {
    return S_ISREG(mode) || (accept == FileAccept::RegularOrPipe && S_ISFIFO(mode));
}

std::string refusal(mode_t mode) { return "is " + kindOf(mode) + ", not a regular file"; }

}  // namespace

ReadableFile ReadableFile::open(const std::filesystem::path& path, FileAccept accept, std::string* why, bool* missing) {
    auto fail = [&](std::string reason, bool absent) {
        if (why) *why = std::move(reason);
        if (missing) *missing = absent;
        return ReadableFile();
    };
    // The type is judged before opening: opening a FIFO for reading waits for a writer,
    // and opening a device may do anything the device does.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) return fail(std::strerror(errno), errno == ENOENT);
    if (!accepted(before.st_mode, accept)) return fail(refusal(before.st_mode), false);

    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return fail(std::strerror(errno), errno == ENOENT);
    ReadableFile file(fd);
    // Whatever was swapped in between is judged again, now by what was opened.
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return fail(std::strerror(errno), false);
    if (!accepted(opened.st_mode, accept)) return fail(refusal(opened.st_mode), false);
    // A pipe is read until its writer closes it; with no writer it is at its end already.
    if (S_ISFIFO(opened.st_mode)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (missing) *missing = false;
    return file;
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

std::optional<std::size_t> ReadableFile::read(void* into, std::size_t size) {
    auto* at = static_cast<char*>(into);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd_, at + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool ReadableFile::skip(long long offset) { return ::lseek(fd_, static_cast<off_t>(offset), SEEK_CUR) >= 0; }

FileContents readWholeFile(const std::filesystem::path& path, std::size_t maxBytes, FileAccept accept) {
    FileContents out;
    ReadableFile file = ReadableFile::open(path, accept, &out.error, &out.missing);
    if (!file) return out;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        // One byte past the limit tells a file that is too big from one that just fits.
        const std::size_t room = maxBytes - bytes.size();
        const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
        const std::optional<std::size_t> got = file.read(chunk, want);
        if (!got) {
            out.error = std::strerror(errno);
            return out;
        }
        bytes.append(chunk, *got);
        if (bytes.size() > maxBytes) {
            out.error = "holds more than " + std::to_string(maxBytes) + " bytes";
            out.tooLarge = true;
            return out;
        }
        if (*got < want) break;
    }
    out.bytes = std::move(bytes);
    return out;
}

std::string nonRegularKind(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    return kindOf(st.st_mode);
}

}  // namespace qm
