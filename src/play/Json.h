// Hand-written JSON for the scenario runner's trace: a writer that appends one line's
// objects, arrays and values to a string, with numbers that read back exactly and
// strings by the game's one escaper (platform/engine/JsonString.h). Used by the trace,
// the snapshot fields and their tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/JsonString.h"

namespace qm::play {

// The shortest text that reads back to the same double; null when not finite.
void appendShortestDouble(std::string& out, double v);
// The shortest text that reads back to the same float; null when not finite.
void appendShortestFloat(std::string& out, float v);
// As appendShortestFloat, but always with a fraction part ("5.0", "1.0e+20"), so a
// reader tells a stored real from a stored integer.
void appendReal(std::string& out, float v);

// Appends comma-separated members and elements; the caller opens and closes what it
// writes in the right order (keys only inside objects).
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    JsonWriter& beginArray();
    JsonWriter& endArray();
    JsonWriter& key(std::string_view name);

    JsonWriter& string(std::string_view s);
    JsonWriter& integer(std::int64_t v);
    JsonWriter& number(double v);      // shortest, null when not finite
    JsonWriter& floatNumber(float v);  // shortest for a float, null when not finite
    JsonWriter& real(float v);         // with a fraction part, null when not finite
    JsonWriter& boolean(bool v);
    JsonWriter& null();
    // A value that is already JSON text.
    JsonWriter& raw(std::string_view json);

    std::string& out() { return out_; }

private:
    void separate();

    std::string& out_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace qm::play
