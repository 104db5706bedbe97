#include "play/Trace.h"

namespace qm::play {

namespace {
// Big enough that a quiet night is one write, small enough to stay in the cache.
constexpr std::size_t kFlushAt = 64 * 1024;
}  // namespace

Trace::Trace(Sink sink) : sink_(std::move(sink)) { buffer_.reserve(kFlushAt + 4096); }

Trace::Trace(std::FILE* stream)
    : Trace([stream](std::string_view text) {
          return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
      }) {}

Trace::~Trace() { flush(); }

JsonWriter Trace::beginLine(std::string_view kind) {
    JsonWriter line(buffer_);
    line.beginObject();
    line.key("t").number(time_);
    line.key("kind").string(kind);
    return line;
}

void Trace::endLine(JsonWriter& line) {
    line.endObject();
    buffer_ += '\n';
    ++lines_;
    if (buffer_.size() >= kFlushAt) flush();
}

bool Trace::flush() {
    if (!buffer_.empty() && !failed_) {
        if (!sink_(buffer_)) failed_ = true;
    }
    buffer_.clear();
    return !failed_;
}

}  // namespace qm::play
