/*
 * Maps points between the logical screen and the world around the camera object's position, with
 * the screen's centre falling on that position. The two methods undo each other in x and y, so a
 * change to one needs its counterpart in the other.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/SceneObject.h"

namespace qm {

Vec3 OrthoCamera::screenToWorld(Vec3 screen) const {
    const Vec3 at = object().worldPosition();
    // With unitsPerPixel 2, a point 10 pixels right of the screen's centre lies 20 world units
    // right of the object.
    return {at.x + (screen.x - kLogicalWidth / 2) * unitsPerPixel,
            at.y + (screen.y - kLogicalHeight / 2) * unitsPerPixel, screen.z};
}

Vec2 OrthoCamera::worldToScreen(Vec3 world) const {
    const Vec3 at = object().worldPosition();
    return {(world.x - at.x) / unitsPerPixel + kLogicalWidth / 2,
            (world.y - at.y) / unitsPerPixel + kLogicalHeight / 2};
}

}  // namespace qm
