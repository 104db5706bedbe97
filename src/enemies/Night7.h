// Night 7: the last story night, fastest of all, without Ronald (he is under repair).
#pragma once

#include "enemies/NightController.h"

namespace qm {

class Night7 : public NightController {
protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();
};

}  // namespace qm
