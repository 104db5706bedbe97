/*
 * Moves finished nights off the game's thread and onto the disk through one writer thread. keep()
 * queues a night, and run() takes them one at a time, oldest first, passing each to write() and
 * then calling prune(). mutex_ guards the queue, the flags and the list of problems, but is let go
 * during the disk work, so a slow disk does not block keep(). Failures travel back through
 * problem() and are printed by tell() from keep(), flush() or the destructor. Pruning relies on
 * file names that sort by time.
 */
#include "replay/ReplayFolder.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <ostream>

#include "platform/files/SetAside.h"

namespace qm::replay {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kSuffix = ".qmreplay";
constexpr std::string_view kTempPrefix = ".replay-";
// A temporary file this old was left by a game that stopped mid-write.
constexpr auto kStaleTemp = std::chrono::hours(1);

bool isReplayName(const std::string& name) {
    // Strictly longer than both parts together, so a bare "replay-.qmreplay" with no stamp between
    // them is not taken for a replay.
    return name.size() > kPrefix.size() + kSuffix.size() && name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

// "replay-20261224T203000.123Z", by the wall clock in UTC; with a counter after it for
// nights that end in the same millisecond, names sort as the nights ended.
std::string stamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // What is left of the milliseconds since the epoch after whole seconds: 1700000000123 gives
    // 123, padded to three digits so that names still sort as text.
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    char out[64];
    std::snprintf(out, sizeof out, "%s%s.%03dZ", std::string(kPrefix).c_str(), text, static_cast<int>(millis));
    return out;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal can interrupt a write before any byte has gone out; the same bytes are then
        // tried again. A short write is no failure either: `done` moves on and the loop sends the
        // rest.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

ReplayFolder::ReplayFolder(fs::path dir, std::ostream& err) : dir_(std::move(dir)), err_(err) {
    // Started in the body, once every member is built, since run() uses the mutex, the queue and
    // the flags straight away.
    writer_ = std::thread([this] { run(); });
}

ReplayFolder::~ReplayFolder() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // The join comes before tell(), so a failure on the last queued night is still printed.
    writer_.join();
    tell();
}

void ReplayFolder::keep(std::string bytes) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(bytes));
    }
    wake_.notify_all();
    tell();
}

void ReplayFolder::flush() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue is not enough: the night being written has already left it, and only
        // busy_ shows that it is still in hand.
        done_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    tell();
}

void ReplayFolder::tell() {
    std::vector<std::string> problems;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock and printed after it, so a slow stream does not hold up the
        // writer.
        problems.swap(problems_);
    }
    for (const std::string& p : problems) err_ << "quillmarsh: " << p << "\n";
}

void ReplayFolder::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) break;  // stopping, with nothing left in hand
        std::string bytes = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Released for the disk work, and also because problem(), called from write(), takes this
        // same mutex and would deadlock if it were still held.
        lock.unlock();
        write(bytes);
        prune();
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

void ReplayFolder::problem(std::string what) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Once: a folder that cannot be written to fails every night alike.
    if (toldFailure_) return;
    toldFailure_ = true;
    problems_.push_back(std::move(what));
}

void ReplayFolder::write(const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(dir_, ec);
    const std::string base = stamp();
    for (int attempt = 1; attempt <= 100; ++attempt) {
        char counter[8];
        std::snprintf(counter, sizeof counter, "-%03d", attempt);
        // The first try already carries "-001", and the padding keeps "-002" before "-010" when
        // names are sorted.
        const std::string name = base + counter + std::string(kSuffix);
        const fs::path final = dir_ / name;
        // Gives ".replay-<stamp>-001.qmreplay.tmp": the leading dot keeps a half-written file out
        // of files(), and staying in the same directory lets the rename work without crossing file
        // systems.
        const fs::path temp = dir_ / (std::string(kTempPrefix) + name.substr(kPrefix.size()) + ".tmp");
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            // Another file holds this temporary name, so the next counter is tried; any other
            // error would meet every name alike and ends the attempt.
            if (errno == EEXIST) continue;
            problem("cannot keep this night's replay in " + dir_.string() + " (" + std::strerror(errno) + ")");
            return;
        }
        const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
        // Saved at once, because close() and the removal below may change errno.
        const int writeError = errno;
        ::close(fd);
        if (!written) {
            fs::remove(temp, ec);
            problem("cannot keep this night's replay in " + dir_.string() + " (" + std::strerror(writeError) + ")");
            return;
        }
        // Never over another file: a name taken meanwhile is passed by for the next.
        if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, final.c_str(), RENAME_NOREPLACE) == 0) {
            syncDirectory(dir_);
            return;
        }
        const int renameError = errno;
        fs::remove(temp, ec);
        if (renameError != EEXIST) {
            problem("cannot keep this night's replay in " + dir_.string() + " (" + std::strerror(renameError) + ")");
            return;
        }
    }
}

std::vector<fs::path> ReplayFolder::files() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        // A link or anything else in a replay's name is the player's, not ours.
        if (isReplayName(entry.path().filename().string()) &&
            entry.symlink_status(ec).type() == fs::file_type::regular) {
            out.push_back(entry.path());
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

void ReplayFolder::prune() {
    std::error_code ec;
    const std::vector<fs::path> all = files();
    // Oldest first: with 23 files, indexes 0 to 2 go. Adding to i rather than subtracting from the
    // size keeps the unsigned sum from wrapping when there are fewer than kKeep.
    for (std::size_t i = 0; i + kKeep < all.size(); ++i) fs::remove(all[i], ec);
    const auto now = fs::file_time_type::clock::now();
    for (const auto& entry : fs::directory_iterator(dir_, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kTempPrefix) || !name.ends_with(".tmp")) continue;
        if (entry.symlink_status(ec).type() != fs::file_type::regular) continue;
        const auto written = entry.last_write_time(ec);
        // The error is checked first, since a failed read returns the earliest possible time,
        // which must not be taken for age. A younger file stays, as another running game could
        // still be writing it.
        if (!ec && now - written > kStaleTemp) fs::remove(entry.path(), ec);
    }
}

}  // namespace qm::replay
