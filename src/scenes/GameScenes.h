// The game's scene list, in build-index order, in one place.
#pragma once

#include "platform/engine/Engine.h"

namespace qm {

// "StartScene" 0, "Night1" to "Night7" 1 to 7, then the modes.
void registerGameScenes(Engine& engine);

}  // namespace qm
