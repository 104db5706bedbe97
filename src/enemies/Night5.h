// Night 5: all four birds; at the 100th camera redraw the ghost appears in the office.
#pragma once

#include <cstdint>

#include "enemies/NightController.h"
#include "platform/engine/SceneObject.h"

namespace qm {

class Night5 : public NightController {
public:
    SceneObject* Goast = nullptr;
    std::int32_t camOpenedNumber = 0;

    void ShowEnemies(std::string cam) override;

protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();
};

}  // namespace qm
