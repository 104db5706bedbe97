/*
 * Finds the "{name}" parts of a text, either to put values in their place or to list their names.
 * Both jobs walk the text from left to right and ask the same scan whether a brace starts a
 * placeholder, so they agree on what one is. They differ on a stray brace: filling copies it as it
 * stands, while listing rejects the whole text.
 */
#include "settings/text/Placeholders.h"

namespace qm::text {
namespace {

// The length of the placeholder that starts at `at` (a '{'), or 0 if none starts there.
std::size_t placeholderAt(std::string_view text, std::size_t at) {
    std::size_t i = at + 1;
    while (i < text.size() && text[i] >= 'a' && text[i] <= 'z') ++i;
    // "{}" fails the first test, and a text that ends before its closing brace fails the second,
    // which must come before text[i] is read.
    if (i == at + 1 || i >= text.size() || text[i] != '}') return 0;
    // The length counts both braces: "{time}" at 0 ends with i at 5 and gives 6, so the callers
    // take the name as 6 - 2 characters from at + 1.
    return i + 1 - at;
}

}  // namespace

std::string fillIn(std::string_view text, std::span<const Placeholder> values) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = text[i] == '{' ? placeholderAt(text, i) : 0;
        // Only one character is copied, so a failed brace does not hide a later placeholder: in
        // "{a{time}" the "{a" is copied and "{time}" is still filled in.
        if (length == 0) {
            out += text[i++];
            continue;
        }
        const std::string_view name = text.substr(i + 1, length - 2);
        const Placeholder* found = nullptr;
        for (const Placeholder& p : values) {
            if (p.name == name) {
                found = &p;
                break;
            }
        }
        out += found ? found->value : text.substr(i, length);
        i += length;
    }
    return out;
}

std::optional<std::vector<std::string_view>> placeholdersOf(std::string_view text) {
    std::vector<std::string_view> names;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Closing braces of well-formed placeholders are skipped below, so one met here has no
        // partner.
        if (text[i] == '}') return std::nullopt;
        if (text[i] != '{') continue;
        const std::size_t length = placeholderAt(text, i);
        if (length == 0) return std::nullopt;
        // The names are views into `text`, so the caller must keep its characters alive while
        // using them.
        names.push_back(text.substr(i + 1, length - 2));
        // Lands on the closing brace, and the loop's own ++i then steps past it: from 0, "{time}"
        // moves i to 5 and then 6.
        i += length - 1;
    }
    return names;
}

}  // namespace qm::text
