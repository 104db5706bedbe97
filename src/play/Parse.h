// Strict text-to-value conversions shared by the runner's command line and scripts:
// the whole text must be the value, in the C locale, with nothing before or after it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm::play {

std::string_view trim(std::string_view s);
// Splits at runs of spaces and tabs.
std::vector<std::string_view> words(std::string_view s);

// A finite decimal number ("12", "0.5", "1e3"); no "nan", "inf", hex or leading '+'.
std::optional<double> parseFinite(std::string_view s);
// A 32-bit real: a decimal number in range, or "nan", "inf", "-inf".
std::optional<float> parseFloatValue(std::string_view s);
std::optional<std::int32_t> parseInt32(std::string_view s);
std::optional<std::uint64_t> parseUint64(std::string_view s);

// The most of a text that a message quotes: room for any path or line a person writes,
// while a line of megabytes is not echoed whole.
inline constexpr std::size_t kQuoteLimit = 256;

// `s` in double quotes for a message, with control characters shown as escapes so the
// message stays on one line; a text longer than kQuoteLimit bytes is cut there, and
// the message says so and how long it was.
std::string quote(std::string_view s);

}  // namespace qm::play
