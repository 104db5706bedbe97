// The front end's own texts in the eight languages: the options panel, help, pause
// menu, warnings, captions, notices, labels beside the menus' pictures and the browser's
// messages. One table per language, kept apart from the game's own texts; Localization
// looks both up by key in the same way.
//
// Keys start with "ui." and name the place a text is shown ("ui.pause.resume"). A text
// with a value in it names the value in braces: "{time}", "{difficulty}". A name is
// lower-case ASCII letters only; each translation holds exactly the names of its English
// text, each as often and in whatever order its grammar wants, and no other brace. The
// front end replaces every "{name}" with the value and leaves the rest as written.
#pragma once

#include <span>

#include "settings/text/TextTables.h"

namespace qm::text {

// Each in text/frontend/, named after its language; every table has every key of the
// English one.
std::span<const TextRow> englishFrontEnd();     // "English", also the fallback
std::span<const TextRow> ukrainianFrontEnd();   // "Українська"
std::span<const TextRow> russianFrontEnd();     // "русский"
std::span<const TextRow> spanishFrontEnd();     // "Español"
std::span<const TextRow> portugueseFrontEnd();  // "Português"
std::span<const TextRow> indonesianFrontEnd();  // "Indonesia"
std::span<const TextRow> chineseFrontEnd();     // "中文"
std::span<const TextRow> hindiFrontEnd();       // "हिन्दी"

}  // namespace qm::text
