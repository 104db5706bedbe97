#include "scenes/SceneBuilders.h"

namespace qm {

// FIXME: not built yet; an empty scene.
void buildCustomNightmareScene(SceneObject&, Engine&) {}

}  // namespace qm
