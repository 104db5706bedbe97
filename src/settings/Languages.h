// The game's languages as data: one row per language with its name as the language lists
// show it (also what is stored under "Language"), its texts (the game's table and the
// front end's), the device languages whose first start picks it, and its voice. The
// language lists, Localization, the phone calls and the voice generator read this table;
// a ninth language is one more row plus its two text tables and its voice
// (docs/architecture.md).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "platform/services/DeviceLanguage.h"
#include "settings/text/TextTables.h"

namespace qm {

struct Language {
    std::string_view name;  // "Español"
    std::span<const text::TextRow> (*gameTexts)();
    std::span<const text::TextRow> (*frontEndTexts)();
    // The device languages whose first start stores this one. The first row, English,
    // needs none: it is the first start's choice for every device language no row names.
    std::vector<SystemLanguage> firstStartFor = {};
    // The folder of its recorded calls ("audio/calls/es/call3"), and the espeak-ng voice
    // that records them at build time.
    std::string_view voice;
    std::string_view speaker;
};

// Every language in the order the lists show them; the first is English, whose texts
// answer for a key another language lacks.
std::span<const Language> languages();
// The names alone, in the same order.
std::span<const std::string_view> languageNames();
// The row called exactly `name`, or nullptr when none is.
const Language* languageNamed(std::string_view name);
// The language a first start stores for the device's language.
const Language& firstStartLanguage(SystemLanguage device);

}  // namespace qm
