// Night 1: a scripted opening in which Bert wanders in and the Fool shows up in 4-A,
// then Bert and Ronald walk; at the 160th camera redraw Garry appears at the right door.
#pragma once

#include <cstdint>
#include <string>

#include "enemies/NightController.h"

namespace qm {

class Night1 : public NightController {
public:
    std::string foolPosition;
    std::int32_t foolPose = 1;
    std::int32_t camOpenedNumber = 0;

    void ShowEnemies(std::string cam) override;

protected:
    void start() override;

private:
    Routine foolUpdate();
    Routine bertUpdate();
    Routine ronaldUpdate();
};

}  // namespace qm
