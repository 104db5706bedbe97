/*
 * Turns values into JSON text by appending to one output string, with nothing read back or checked
 * afterwards. Each key and value first passes through separate(), which settles the comma from two
 * flags, first_ and afterKey_; the text itself then comes from the free append functions. No stack
 * of open objects is kept, so the caller must pair each begin with its end and write a key before
 * each value in an object.
 */
#include "Json.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace qm::sim {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// The length of the valid UTF-8 sequence that starts at s[i], or 0 when it is not one
// (overlong forms, surrogates and code points above U+10FFFF are not valid).
std::size_t utf8Length(std::string_view s, std::size_t i) {
    // Bytes are read as unsigned, because a plain char may be negative and would then fail the
    // range tests below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    std::size_t n;
    std::uint32_t cp;
    // C0 and C1 could only start overlong two-byte forms, so the range begins at C2. A lone
    // continuation byte (80 to BF) falls through to 0.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char cc = byte(i + k);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return n;
}

template <class T>
void appendShortest(std::string& out, T v) {
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    // The shortest digits depend on T: 0.1f gives 0.1 as a float, but 0.10000000149011612 once
    // widened to double.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) {
        out += "null";  // cannot happen with this buffer size
        return;
    }
    out.append(buf, end);
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
    out += '"';
    std::size_t i = 0;
    while (i < s.size()) {
        // Runs of plain ASCII go in at once.
        std::size_t j = i;
        while (j < s.size()) {
            const unsigned char c = static_cast<unsigned char>(s[j]);
            if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
            ++j;
        }
        out.append(s.data() + i, j - i);
        i = j;
        if (i == s.size()) break;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            if (const std::size_t n = utf8Length(s, i)) {
                out.append(s.data() + i, n);
                i += n;
            } else {
                // Only one byte is skipped, so a broken sequence loses no good text after it: E2
                // 82 followed by A gives two U+FFFD and then A.
                out += "\xEF\xBF\xBD";  // U+FFFD for one bad byte
                ++i;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
        ++i;
    }
    out += '"';
}

void appendShortestDouble(std::string& out, double v) { appendShortest(out, v); }

void appendShortestFloat(std::string& out, float v) { appendShortest(out, v); }

void appendReal(std::string& out, float v) {
    const std::size_t start = out.size();
    appendShortest(out, v);
    // Without this return, "null" would get the suffix and become "null.0".
    if (!std::isfinite(v)) return;
    const std::string_view written(out.data() + start, out.size() - start);
    if (written.find('.') != std::string_view::npos) return;
    const std::size_t e = written.find('e');
    if (e == std::string_view::npos) {
        out += ".0";
    } else {
        // The fraction has to stand before the exponent: 1e+20 becomes 1.0e+20, while 3 takes the
        // other branch and becomes 3.0.
        out.insert(start + e, ".0");
    }
}

// --- JsonWriter ----------------------------------------------------------------------

void JsonWriter::separate() {
    // The key has already written the comma for its pair, so the value after it adds none.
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
    // The container just closed is itself an element of its parent, so whatever follows needs a
    // comma, even after an empty object. That is why one flag is enough for any depth.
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

// The text goes in unescaped and unchecked, so it must be exactly one complete JSON value.
JsonWriter& JsonWriter::raw(std::string_view json) {
    separate();
    out_ += json;
    return *this;
}

}  // namespace qm::sim
