/*
 * Looks a key up in the Localization that Parameters gives and returns a string of the caller's
 * own, with the placeholders filled in when values are passed.
 */
#include "present/Texts.h"

#include <span>

#include "settings/Localization.h"
#include "settings/Parameters.h"

namespace qm::present {

std::string text(std::string_view key) { return std::string(Parameters::Localization().localize(key)); }

std::string text(std::string_view key, std::initializer_list<text::Placeholder> values) {
    return text::fillIn(Parameters::Localization().localize(key),
                        std::span<const text::Placeholder>(values.begin(), values.size()));
}

}  // namespace qm::present
