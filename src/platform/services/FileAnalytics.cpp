/*
 * Turns analytics events into JSON lines stamped with UTC time and appends them to a file in the
 * data directory. Both customEvent() overloads read the clock, build the line with eventLine() and
 * hand it to append(), which opens the file on first use and starts a new one when it has grown
 * too large. An fd_ below zero means the file is not open; once failed_ is set it stays set, and
 * later events are dropped without another message. The members are used without a lock, so calls
 * on one object must come one at a time.
 */
#include "platform/services/FileAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <ostream>
#include <system_error>

#include "platform/engine/JsonString.h"

namespace qm {

std::string isoUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    long milli = static_cast<long>(ms % 1000);
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1
    // ms, secs is 0 and milli is -1; borrowing a second gives -1 and 999, printed as
    // 1969-12-31T23:59:59.999Z.
    if (milli < 0) {
        milli += 1000;
        --secs;
    }
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec, milli);
    return buf;
}

std::string eventLine(const std::string& name, const EventValues& values, std::chrono::system_clock::time_point t) {
    std::string line = eventToJson(name, values);
    // Relies on eventToJson() ending its text with that brace and nothing after it.
    line.pop_back();  // the closing brace; the time goes last
    line += ",\"time\":";
    line += jsonString(isoUtc(t));
    line += '}';
    return line;
}

// Keeps a reference to `err`, so the stream must outlive this object. An empty `clock` falls back
// to the system clock.
FileAnalytics::FileAnalytics(std::filesystem::path dataDir, std::ostream& err, Clock clock)
    : err_(err), clock_(clock ? std::move(clock) : Clock([] { return std::chrono::system_clock::now(); })) {
    if (dataDir.empty()) {
        err_ << "quillmarsh: no data directory; analytics events are not kept\n";
        failed_ = true;
        return;
    }
    file_ = dataDir / kEventsFileName;
}

FileAnalytics::~FileAnalytics() {
    if (fd_ >= 0) ::close(fd_);
}

bool FileAnalytics::openFile() {
    std::error_code ec;
    // The error is ignored because the open below then fails too and supplies the reason to
    // report.
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Private to the player; appended to, never truncated; a link planted in its place is
    // not followed. Opened without waiting: a named pipe there would hold the game until
    // something read it, so anything but a regular file is refused.
    fd_ = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    struct stat st {};
    const char* why = fd_ < 0 ? std::strerror(errno) : nullptr;
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) why = "it is not a regular file";
    if (why != nullptr) {
        err_ << "quillmarsh: cannot open " << file_.string() << " (" << why << "); analytics events are not kept\n";
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        failed_ = true;
        return false;
    }
    return true;
}

void FileAnalytics::append(const std::string& line) {
    if (failed_) return;
    if (fd_ < 0 && !openFile()) return;
    struct stat st {};
    // The size is checked before the write, so the file may pass the 8,388,608-byte limit by the
    // last line added.
    if (::fstat(fd_, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) >= kRotateBytes) {
        ::close(fd_);
        fd_ = -1;
        std::error_code ec;
        std::filesystem::rename(file_, file_.string() + ".1", ec);
        if (!openFile()) return;
    }
    // One write per line, so a line is never split by another writer or a crash mid-way.
    const std::string out = line + "\n";
    std::size_t done = 0;
    // write() may take only part of the line, so `done` advances by what was taken; an interrupted
    // call is simply repeated.
    while (done < out.size()) {
        const ssize_t n = ::write(fd_, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err_ << "quillmarsh: cannot write to " << file_.string() << " (" << std::strerror(errno)
                 << "); analytics events are not kept\n";
            failed_ = true;
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

void FileAnalytics::customEvent(const std::string& name) { append(eventLine(name, {}, clock_())); }

void FileAnalytics::customEvent(const std::string& name, const EventValues& values) {
    append(eventLine(name, values, clock_()));
}

}  // namespace qm
