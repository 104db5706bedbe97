// Night 4: all four birds, faster.
#pragma once

#include "enemies/StoryNight.h"

namespace qm {

class Night4 : public StoryNight {
protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();
};

}  // namespace qm
