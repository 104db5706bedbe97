// The captions of the sounds that tell the player something: a footstep in the halls,
// Polly setting off, a door. Sounds that only set the mood (the hum, the clicks, the
// theme, the screams over an attack) have none. The front ends show them when asked.
#pragma once

#include <span>

#include "platform/engine/Audio.h"

namespace qm {

std::span<const SoundCaption> soundCaptions();

}  // namespace qm
