// The game's own keys: the office's doors, lights, monitor, nine cameras, recharge and
// transcript, each bound to the button it taps (and to a gamepad button or trigger).
#pragma once

#include <vector>

#include "frontends/desktop/Input/InputRouter.h"

namespace qm {

std::vector<desktop::KeyBinding> gameKeyBindings();

}  // namespace qm
