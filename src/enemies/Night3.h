// Night 3: all four birds, and the Suit, shown once with a flicker of the lights.
#pragma once

#include "enemies/NightController.h"
#include "platform/engine/SceneObject.h"

namespace qm {

class Night3 : public NightController {
public:
    SceneObject* Suit = nullptr;

protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();
    Routine SuitUpdate();
};

}  // namespace qm
