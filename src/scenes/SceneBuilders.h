// The builders of the scenes besides the story nights, one file each.
#pragma once

#include "platform/engine/Engine.h"

namespace qm {

void buildStartScene(SceneObject& root, Engine& engine);            // StartScene.cpp
void buildMenuExtrasScene(SceneObject& root, Engine& engine);       // MenuExtrasScene.cpp
void buildEndlessNightScene(SceneObject& root, Engine& engine);     // EndlessNightScene.cpp
void buildCustomNightmareScene(SceneObject& root, Engine& engine);  // CustomNightmareScene.cpp

}  // namespace qm
