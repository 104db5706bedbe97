#include <string>

#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace qm {

// FIXME: a stand-in for the main menu until it exists: one button per night.
void buildStartScene(SceneObject& root, Engine& engine) {
    SceneObject& canvas = addObject(root, "canvas", {0, 0, kLogicalWidth, kLogicalHeight});
    for (int night = 1; night <= 7; ++night) {
        SceneObject& b = addButtonObject(canvas, "Night" + std::to_string(night),
                                         {160, 120 + 120.0f * static_cast<float>(night), 400, 100},
                                         "Images/MainMenu/button");
        const std::string scene = "Night" + std::to_string(night);
        b.button()->addListener([&engine, scene] { engine.loadScene(scene); });
    }
}

}  // namespace qm
