// Night 2: Bert, Ronald and Polly; Garry stays in 1-A.
#pragma once

#include "enemies/StoryNight.h"

namespace qm {

class Night2 : public StoryNight {
protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
};

}  // namespace qm
