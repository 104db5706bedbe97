// The game's scene list, in build-index order, in one place.
#pragma once

#include <string_view>

#include "platform/engine/Engine.h"

namespace qm {

// "StartScene" 0, "Night1" to "Night7" 1 to 7, then the modes.
void registerGameScenes(Engine& engine);
// Whether the game has a scene of that name, without building an engine to ask.
bool isGameScene(std::string_view name);

}  // namespace qm
