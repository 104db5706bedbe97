/*
 * Forwards a script's calls to its object's engine; routines belong to the object, so stopping
 * them ends all of the object's routines, not only those this script started.
 */
#include "platform/engine/Script.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm {

Engine& Script::engine() const { return object_->engine(); }

void Script::startRoutine(Routine routine) {
    if (!object_->activeInHierarchy()) return;  // dropped unstarted with `routine`
    engine().scheduler().start(std::move(routine), *object_);
}

void Script::stopAllRoutines() { engine().scheduler().stopAll(*object_); }

Random& Script::random() const { return engine().random(); }

double Script::now() const { return engine().scheduler().now(); }

}  // namespace qm
