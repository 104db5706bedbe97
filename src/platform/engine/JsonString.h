// JSON strings for everything that writes JSON lines: the runner's trace, the desktop's
// analytics file, the layout report. One escaper, so a text that is not valid UTF-8
// comes out the same, and as valid JSON, wherever it is written.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// Appends `s` as a quoted JSON string. Quotes, backslashes and control characters are
// escaped; every byte that does not belong to a valid UTF-8 sequence (overlong forms,
// surrogates and code points above U+10FFFF included) becomes U+FFFD.
void appendJsonString(std::string& out, std::string_view s);
std::string jsonString(std::string_view s);

}  // namespace qm
