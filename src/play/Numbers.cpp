#include "play/Numbers.h"

#include <fast_float/fast_float.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace qm::play {

namespace {

// v = ±d.ddd × 10^exponent, with `digits` the shortest that reads back to v and no
// zeros at either end ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// fmt gives the shortest digits (Dragonbox); only its layout differs from to_chars, so
// the digits and exponent are read back from its text and laid out again.
template <class T>
Decimal shortestDecimal(T v) {
    const std::string text = fmt::format("{}", v);
    Decimal d;
    std::string_view s = text;
    if (!s.empty() && s.front() == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    int exponent = 0;
    if (const std::size_t e = s.find_first_of("eE"); e != std::string_view::npos) {
        exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
        s = s.substr(0, e);
    }
    std::string all;  // every digit, with the point after `whole` of them
    std::size_t whole = s.size();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.') {
            whole = i;
        } else {
            all += s[i];
        }
    }
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits = "0";
        return d;
    }
    const std::size_t last = all.find_last_not_of('0');
    d.digits = all.substr(first, last - first + 1);
    d.exponent = static_cast<int>(whole) - 1 - static_cast<int>(first) + exponent;
    return d;
}

template <class T>
void appendShortestOf(std::string& out, T v) {
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
        return;
    }
    const Decimal d = shortestDecimal(v);
    if (d.negative) out += '-';
    if (d.digits == "0") {
        out += '0';
        return;
    }
    const int n = static_cast<int>(d.digits.size());
    const int x = d.exponent;

    std::string scientific(1, d.digits[0]);
    if (n > 1) scientific += '.' + d.digits.substr(1);
    scientific += x < 0 ? "e-" : "e+";
    const int magnitude = std::abs(x);
    if (magnitude < 10) scientific += '0';
    scientific += std::to_string(magnitude);

    // The plain text's length, known before it is written: a long whole number's exact
    // digits are costly to work out and rarely wanted.
    const int plainLength = x < 0 ? n + 1 - x : (n <= x + 1 ? x + 1 : n + 1);
    if (plainLength > static_cast<int>(scientific.size())) {
        out += scientific;
        return;
    }
    if (x < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-x - 1), '0') + d.digits;
    } else if (n <= x + 1) {
        // A whole number is written with its exact digits, as printf's %f would: beyond
        // 2^24 (a float) or 2^53 (a double) they differ from the shortest digits padded
        // with zeros ("35007912", not "35007910").
        out += fmt::format("{:.0f}", std::fabs(v));
    } else {
        out += d.digits.substr(0, static_cast<std::size_t>(x + 1)) + '.' +
               d.digits.substr(static_cast<std::size_t>(x + 1));
    }
}

template <class T>
std::optional<T> parseWhole(std::string_view s) {
    if (s.empty()) return std::nullopt;
    T value{};
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = fast_float::from_chars(s.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    // fast_float saturates where from_chars refuses: a number beyond the range reads as
    // infinite, and one below it as zero.
    const std::size_t e = s.find_first_of("eE");
    const std::string_view mantissa = s.substr(0, e);
    const bool hasDigits = mantissa.find_first_of("0123456789") != std::string_view::npos;
    if (std::isinf(value) && hasDigits) return std::nullopt;
    if (value == 0 && mantissa.find_first_of("123456789") != std::string_view::npos) return std::nullopt;
    return value;
}

}  // namespace

void appendShortest(std::string& out, double v) { appendShortestOf(out, v); }
void appendShortest(std::string& out, float v) { appendShortestOf(out, v); }

std::optional<double> parseDouble(std::string_view s) { return parseWhole<double>(s); }
std::optional<float> parseFloat(std::string_view s) { return parseWhole<float>(s); }

}  // namespace qm::play
