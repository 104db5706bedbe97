// Floating-point numbers as the runner writes and reads them, the same in every build:
// the shortest text that reads back to the same value, laid out as std::to_chars lays it
// out, and strict decimal reading as std::from_chars reads. Built on fmt and fast_float,
// since the browser build's libc++ has neither floating-point to_chars nor from_chars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm::play {

// Appends the shortest text that reads back to exactly `v` (finite): plain digits or an
// exponent, whichever is shorter, plain on a tie ("100", "0.001", "1e-04", "1e+15",
// "-0"); a whole number written plain has its exact digits. For a non-finite value it
// appends "nan", "inf" or "-inf".
void appendShortest(std::string& out, double v);
void appendShortest(std::string& out, float v);

// The whole of `s` as a decimal number: an optional '-', digits with an optional point,
// an optional exponent; also "nan", "inf" and "infinity" in any case, which read as
// themselves. Nothing before or after it, no '+', no hex. A number beyond the type's
// range, or so small that it would read as 0, gives nullopt.
std::optional<double> parseDouble(std::string_view s);
std::optional<float> parseFloat(std::string_view s);

}  // namespace qm::play
