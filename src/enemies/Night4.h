// Night 4: all four birds, faster.
#pragma once

#include "enemies/NightController.h"

namespace qm {

class Night4 : public NightController {
protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();
};

}  // namespace qm
