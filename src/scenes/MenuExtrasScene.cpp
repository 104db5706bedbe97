#include "scenes/SceneBuilders.h"

namespace qm {

// FIXME: not built yet; an empty scene.
void buildMenuExtrasScene(SceneObject&, Engine&) {}

}  // namespace qm
