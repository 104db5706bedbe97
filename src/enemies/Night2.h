// Night 2: Bert, Ronald and Polly; Garry stays in 1-A.
#pragma once

#include "enemies/NightController.h"

namespace qm {

class Night2 : public NightController {
protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
};

}  // namespace qm
