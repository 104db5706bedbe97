// The enemy script of the endless night: all four birds walk as in the story nights and
// never stop, and every wait inside the building shrinks with the eighth root of the
// time survived, read from the endless office's clock.
#pragma once

#include <string>

#include "enemies/NightController.h"
#include "platform/engine/Routine.h"

namespace qm {

class EndlessGameController;

class EndlessNight : public NightController {
public:
    // Set by the scene: the same office as the inherited gameController.
    EndlessGameController* endlessGameController = nullptr;

    // Seconds until a bird's next move inside the building: a real from [a, b] divided
    // by the eighth root of the game minutes survived.
    float getNextAction(float a, float b);

protected:
    void start() override;

private:
    Routine bertUpdate();
    Routine ronaldUpdate();
    Routine pollyUpdate();
    Routine garryUpdate();

    // A first wait from `first`, then every wait inside the building from
    // getNextAction(25, 40); `door` at a door. It never ends.
    Pace endlessPace(Range first, Range door);
};

}  // namespace qm
