// The enemy script of the endless night: all four birds walk as in the story nights and
// never stop, and every wait inside the building shrinks with the eighth root of the
// time survived, read from the endless office's clock.
#pragma once

#include <string>

#include "enemies/StoryNight.h"
#include "platform/engine/Routine.h"

namespace qm {

class EndlessGameController;

class EndlessNight : public StoryNight {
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

    // Bert, Ronald and Garry: the same endless walk with their own first and door waits.
    Routine walkEndless(std::string enemy, Range first, Range door);
};

}  // namespace qm
