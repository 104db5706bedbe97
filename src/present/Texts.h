// The texts the presentation layer shows, by key, in the player's language: every one
// goes through Localization, with the values in braces filled in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "settings/text/Placeholders.h"

namespace qm::present {

// The text of `key` in the current language (its English text when that language has none).
std::string text(std::string_view key);
std::string text(std::string_view key, std::initializer_list<text::Placeholder> values);

}  // namespace qm::present
