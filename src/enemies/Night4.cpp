#include "enemies/Night4.h"

namespace qm {

void Night4::start() {
    NightController::start();
    placeEnemies();
    startRoutine(bertUpdate());
    startRoutine(ronaldUpdate());
    startRoutine(pollyUpdate());
    startRoutine(garryUpdate());
}

Routine Night4::bertUpdate() { return walk("Bert", {{30, 35}, {17, 24}, {5, 7}}); }
Routine Night4::ronaldUpdate() { return walk("Ronald", {{15, 21}, {13, 20}, {6, 8}}); }
Routine Night4::pollyUpdate() { return pollyCycle(48, {18, 24}); }
Routine Night4::garryUpdate() { return walk("Garry", {{33, 38}, {15, 20}, {7, 9}}); }

}  // namespace qm
