/*
 * Builds JSON text by appending to a string the caller owns. Each value, key or opening bracket
 * first passes through separate, which decides from two flags whether a comma is due. No nesting
 * stack is kept, so the caller must balance the brackets.
 */
#include "play/Json.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "play/Numbers.h"

namespace qm::play {

namespace {

template <class T>
void appendShortestOrNull(std::string& out, T v) {
    // JSON has no literal for NaN or infinity.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    appendShortest(out, v);
}

}  // namespace

void appendShortestDouble(std::string& out, double v) { appendShortestOrNull(out, v); }

void appendShortestFloat(std::string& out, float v) { appendShortestOrNull(out, v); }

void appendReal(std::string& out, float v) {
    // out may already hold earlier text, so only the part from start on is searched.
    const std::size_t start = out.size();
    appendShortestOrNull(out, v);
    if (!std::isfinite(v)) return;
    const std::string_view written(out.data() + start, out.size() - start);
    if (written.find('.') != std::string_view::npos) return;
    const std::size_t e = written.find('e');
    if (e == std::string_view::npos) {
        out += ".0";
    } else {
        // The exponent must stay last: "1e+20" becomes "1.0e+20", while a plain "5" above becomes
        // "5.0".
        out.insert(start + e, ".0");
    }
}

// --- JsonWriter ----------------------------------------------------------------------

void JsonWriter::separate() {
    // A value right after its key takes no comma; first_ is already false from the key, so the
    // next key gets one, as in {"a":1,"b":2}.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_) out_ += ',';
    first_ = false;
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    out_ += '}';
    // The closed object is itself an element of its parent, so whatever follows needs a comma,
    // even if the object was empty.
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    out_ += ']';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    appendJsonString(out_, name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view s) {
    separate();
    appendJsonString(out_, s);
    return *this;
}

JsonWriter& JsonWriter::integer(std::int64_t v) {
    separate();
    // The longest 64-bit value takes 20 characters with its sign, so the conversion always fits
    // and ec needs no check.
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    out_.append(buf, end);
    return *this;
}

JsonWriter& JsonWriter::number(double v) {
    separate();
    appendShortestDouble(out_, v);
    return *this;
}

JsonWriter& JsonWriter::floatNumber(float v) {
    separate();
    appendShortestFloat(out_, v);
    return *this;
}

JsonWriter& JsonWriter::real(float v) {
    separate();
    appendReal(out_, v);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
    separate();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

// The text goes in unescaped and unchecked, so it must be exactly one complete value.
JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    return *this;
}

}  // namespace qm::play
