// Opening the files the game reads (its settings, the desktop preferences, pictures,
// sounds, the runner's scripts) without ever waiting: a named pipe, a device, a socket
// or a directory in a file's place is refused with the reason in words, before anything
// is opened that could block. Used by every place that reads a file it was given.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace qm {

enum class FileAccept {
    Regular,        // only a regular file (or a link to one)
    RegularOrPipe,  // also a pipe or FIFO, as `--script <(…)` gives; read until its writer closes
};

// A file opened for reading; owns its descriptor. Move-only.
class ReadableFile {
public:
    // Opens `path` without blocking. On refusal the result is empty and `why` says why
    // ("is a named pipe, not a regular file", "No such file or directory"); `missing` is
    // set when nothing is there at all. A pipe with no writer reads as empty.
    static ReadableFile open(const std::filesystem::path& path, FileAccept accept, std::string* why = nullptr,
                             bool* missing = nullptr);

    ReadableFile() = default;
    ~ReadableFile();
    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    explicit operator bool() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    // Reads up to `size` bytes at the current position, fewer only at the end; nullopt on
    // a read error (errno is kept).
    std::optional<std::size_t> read(void* into, std::size_t size);
    // Moves the position by `offset` bytes; false when it cannot (a pipe, or an error).
    bool skip(long long offset);

private:
    explicit ReadableFile(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct FileContents {
    std::optional<std::string> bytes;  // the whole file, when it could be read
    std::string error;                 // why not, in words, when it could not
    bool missing = false;              // nothing is there at all
    bool tooLarge = false;             // it holds more than was allowed
};

// The whole of `path`, refused (with `error`) when it is not a file `accept` takes or
// holds more than `maxBytes`.
FileContents readWholeFile(const std::filesystem::path& path, std::size_t maxBytes,
                           FileAccept accept = FileAccept::Regular);

// What stands at `path` in words when it is not a regular file ("a named pipe", "a
// directory", "a character device"); empty for a regular file or nothing at all.
std::string nonRegularKind(const std::filesystem::path& path);

}  // namespace qm
