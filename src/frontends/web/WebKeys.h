// The browser's names for keys and gamepad buttons in the presentation layer's terms:
// KeyboardEvent.code (the key's place, whatever the layout prints on it) and the
// standard gamepad mapping's button numbers.
#pragma once

#include <optional>
#include <string_view>

#include "present/Input.h"

namespace qm::web {

// "KeyA", "Digit1", "Numpad7", "ArrowLeft", "F1"...; Unknown for the keys the game leaves alone.
present::Key keyFromCode(std::string_view code);

// A button of the standard mapping (0 = A ... 15 = right on the pad); the triggers (6, 7)
// and the stick are read as axes by the page.
std::optional<present::PadButton> padButtonFromIndex(int index);

}  // namespace qm::web
