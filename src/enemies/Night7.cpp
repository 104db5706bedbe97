#include "enemies/Night7.h"

namespace qm {

void Night7::start() {
    NightController::start();
    placeEnemies(false);
    startRoutine(bertUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine Night7::bertUpdate() { return walk("Bert", {{18, 25}, {12, 23}, {5, 7}}); }
Routine Night7::pollyUpdate() { return pollyCycle(30, {13, 22}); }
Routine Night7::garryUpdate() { return walk("Garry", {{30, 35}, {11, 14}, {7, 8}}); }

}  // namespace qm
