#include "enemies/CustomNightmare.h"
#include "scenes/OfficeScene.h"
#include "scenes/SceneBuilders.h"
#include "scenes/SceneKit.h"

namespace qm {

// The ordinary office with the toys on the desk; the enemy script shows or hides them.
void buildCustomNightmareScene(SceneObject& root, Engine& engine) {
    OfficeScene office = buildOffice(root, engine);
    CustomNightmare& night = office.nightObject->addScript<CustomNightmare>();
    attachNight(office, night);
    night.toys = &addPictureObject(*office.office, "toys", {820, 700, 420, 200}, "Images/Office/toys");
}

}  // namespace qm
