// The values in a text: "Best: {time}" names a value in braces, and the front end fills
// it in after the lookup. The rule on names is in FrontEndTables.h.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qm::text {

struct Placeholder {
    std::string_view name;   // without braces: "time"
    std::string_view value;  // what the player reads in its place: "01:38"
};

// `text` with each "{name}" that `values` names replaced by its (first) value, in one pass
// (a value is never searched for names itself). A name without a value stays as written.
std::string fillIn(std::string_view text, std::span<const Placeholder> values);

// The names of the placeholders of `text`, in order and with repeats; nullopt when a
// brace stands outside a well-formed "{name}" of lower-case ASCII letters.
std::optional<std::vector<std::string_view>> placeholdersOf(std::string_view text);

}  // namespace qm::text
