// Night 6: all four birds; at the 150th camera redraw Garry starts breaking the glass,
// and at the 152nd he gets in, whatever the doors.
#pragma once

#include <cstdint>

#include "enemies/NightController.h"
#include "platform/engine/SceneObject.h"

namespace qm {

class Night6 : public NightController {
public:
    SceneObject* GarryBreckingGlass = nullptr;
    SceneObject* GarryBrecking = nullptr;
    bool garryBreaking = false;
    std::int32_t camOpenedNumber = 0;

    void ShowEnemies(std::string cam) override;

protected:
    void start() override;

private:
    void garryBrecking();
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();
};

}  // namespace qm
