// An orthographic camera: the scene's main camera maps the logical screen onto the world
// around its object's position, one world unit per logical pixel.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Script.h"

namespace qm {

class OrthoCamera : public Script {
public:
    float unitsPerPixel = 1;
    // The world point seen at a point of the logical screen; z is kept as given.
    Vec3 screenToWorld(Vec3 screen) const;
    Vec2 worldToScreen(Vec3 world) const;
};

}  // namespace qm
