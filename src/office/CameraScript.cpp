#include "office/CameraScript.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

void CameraScript::update(float) {
    const PointerState& pointer = engine().pointer();
    if (pointer.pressedThisFrame) {
        hit_position = {pointer.position.x, pointer.position.y, 0};
        camera_position = object().position;
    }
    if (!(pointer.held || pointer.pressedThisFrame)) return;
    current_position = {pointer.position.x, pointer.position.y, 0};
    hit_position.z = camera_position.y;
    current_position.z = camera_position.y;
    const OrthoCamera* camera = engine().mainCamera();
    if (!camera) return;
    const Vec3 from = camera->screenToWorld(hit_position);
    const Vec3 to = camera->screenToWorld(current_position);
    Vec3 next = camera_position - (to - from);
    // Above the upper bound becomes the upper bound, below the lower bound the lower one
    // (in that order, so even inverted bounds give a defined answer).
    auto limit = [](float v, float bound) {
        if (v > bound) v = bound;
        if (v < -bound) v = -bound;
        return v;
    };
    next.x = limit(next.x, maxX);
    next.y = limit(next.y, maxY);
    object().position = next;
}

}  // namespace qm
