// SDL's keys and gamepad buttons in the presentation layer's words, and the names the
// player's keyboard prints on its keys (so the help names the key where A sits on an
// AZERTY keyboard as that keyboard does).
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "present/Input.h"

namespace qm::desktop {

present::Key keyOf(SDL_Scancode code);
SDL_Scancode scancodeOf(present::Key key);
std::optional<present::PadButton> padButtonOf(SDL_GameControllerButton button);
std::string printedKeyName(present::Key key);

}  // namespace qm::desktop
