// The desktop's analytics sink: every event is appended to events.jsonl in the player's
// data directory as one JSON line, {"name":..,"values":{..},"time":"<ISO-8601 UTC>"},
// values in the order they were added. Nothing leaves the machine. A file that cannot
// be written is told once on the error stream and the game goes on without it.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "platform/services/Analytics.h"

namespace qm {

inline constexpr const char* kEventsFileName = "events.jsonl";

class FileAnalytics : public AnalyticsService {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    // When the file passes this size it is moved to events.jsonl.1 (replacing an older
    // one) and a new file begins, so the log never grows without end.
    static constexpr std::uintmax_t kRotateBytes = 8u << 20;

    // `dataDir` empty: events are dropped (told once).
    FileAnalytics(std::filesystem::path dataDir, std::ostream& err, Clock clock = {});
    ~FileAnalytics() override;
    FileAnalytics(const FileAnalytics&) = delete;
    FileAnalytics& operator=(const FileAnalytics&) = delete;

    void customEvent(const std::string& name) override;
    void customEvent(const std::string& name, const EventValues& values) override;

    const std::filesystem::path& file() const { return file_; }

private:
    void append(const std::string& line);
    bool openFile();

    std::filesystem::path file_;
    std::ostream& err_;
    Clock clock_;
    int fd_ = -1;
    bool failed_ = false;
};

// "2024-05-01T12:34:56.789Z".
std::string isoUtc(std::chrono::system_clock::time_point t);
// The line FileAnalytics writes for one event, without the newline.
std::string eventLine(const std::string& name, const EventValues& values, std::chrono::system_clock::time_point t);

}  // namespace qm
