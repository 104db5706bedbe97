#include "office/CameraScript.h"

#include <algorithm>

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
    next.x = std::clamp(next.x, -maxX, maxX);
    next.y = std::clamp(next.y, -maxY, maxY);
    object().position = next;
}

}  // namespace qm
