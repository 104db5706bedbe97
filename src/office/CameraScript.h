// Lets the player look around the office by dragging: every frame the whole drag is
// measured from where it began, and the view is held within +-maxX and +-maxY.
#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Script.h"

namespace qm {

class CameraScript : public Script {
public:
    Vec3 hit_position;
    Vec3 current_position;
    Vec3 camera_position;
    float maxX = 0;
    float maxY = 0;

protected:
    void update(float dt) override;
};

}  // namespace qm
