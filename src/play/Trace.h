// The runner's trace: JSON lines, each an object that starts with "t" (the runner's
// clock) and "kind". Lines are built in one buffer and handed to the sink in large
// pieces, so a long run does not pay a write per line.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "play/Json.h"

namespace qm::play {

class Trace {
public:
    // Receives the finished text in pieces of whole lines; returns false when it could
    // not write them (the trace then stops writing and reports failed()).
    using Sink = std::function<bool(std::string_view)>;

    explicit Trace(Sink sink);
    // Writes to a C stream (standard output for the program).
    explicit Trace(std::FILE* stream);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // The runner's clock of the frame being played; every line carries it.
    void setTime(double t) { time_ = t; }
    double time() const { return time_; }

    // Starts a line with "t" and "kind"; add members to the writer, then call endLine.
    JsonWriter beginLine(std::string_view kind);
    void endLine(JsonWriter& line);

    // Hands everything buffered to the sink; false when the sink has failed.
    bool flush();
    bool failed() const { return failed_; }
    std::size_t lines() const { return lines_; }

private:
    Sink sink_;
    std::string buffer_;
    double time_ = 0;
    std::size_t lines_ = 0;
    bool failed_ = false;
};

}  // namespace qm::play
