/*
 * Cuts text into pieces and reads a piece as a number, giving nullopt unless the whole piece is
 * one. Whole numbers go through std::from_chars, reals through the parsers of Numbers.h with a
 * finiteness check on top. What trim and words return are views into the caller's text, so that
 * text must outlive them.
 */
#include "play/Parse.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <system_error>

#include "play/Numbers.h"

namespace qm::play {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Whole numbers; the standard library has these in every build.
template <class T>
std::optional<T> parseWhole(std::string_view s) {
    T value{};
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // from_chars reports success for "12x" and stops at the x, so only the comparison with end
    // refuses it; a value beyond T's range sets ec.
    if (s.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && isBlank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !isBlank(s[i])) ++i;
        // Blanks at the end leave start at s.size(), so "a b " gives two words and no empty third.
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<double> parseFinite(std::string_view s) {
    // The parser would also take "nan", "inf" and "infinity".
    auto v = parseDouble(s);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<float> parseFloatValue(std::string_view s) {
    if (s == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
    // Out-of-range text ("1e50") is refused by the parser rather than made infinite.
    auto v = parseFloat(s);
    // Other spellings, such as "NaN" or "infinity", do parse, and are refused here.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<std::int32_t> parseInt32(std::string_view s) { return parseWhole<std::int32_t>(s); }

std::optional<std::uint64_t> parseUint64(std::string_view s) { return parseWhole<std::uint64_t>(s); }

std::string quote(std::string_view s) {
    std::string_view shown = s;
    if (s.size() > kQuoteLimit) {
        // Cut at the start of a character, so the message stays valid UTF-8.
        std::size_t cut = kQuoteLimit;
        while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
        // s[cut] is the first byte left out: a three-byte character at bytes 255 to 257 moves the
        // cut from 256 to 255 and is dropped whole.
        shown = s.substr(0, cut);
    }
    std::string out = "\"";
    // Unsigned, since as a negative char a UTF-8 byte from 0x80 up would pass the test below 0x20
    // and be escaped.
    for (unsigned char c : shown) {
        if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    if (shown.size() < s.size()) {
        out += "... (cut: the first " + std::to_string(shown.size()) + " of " + std::to_string(s.size()) + " bytes)";
    }
    return out;
}

}  // namespace qm::play
