#include "scenes/SceneBuilders.h"

namespace qm {

// FIXME: not built yet; an empty scene.
void buildEndlessNightScene(SceneObject&, Engine&) {}

}  // namespace qm
