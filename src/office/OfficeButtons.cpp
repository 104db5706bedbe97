/*
 * Gives the buttons one shared tap handler, which runs the button's own act() and then flips its
 * picture; each act() forwards to one toggle of the office.
 */
#include "office/OfficeButtons.h"

#include "office/GameController.h"
#include "platform/engine/SceneObject.h"

namespace qm {

void OfficeButton::start() {
    object().onTap = [this] {
        act();
        if (Picture* picture = object().picture()) picture->enabled = !picture->enabled;
    };
}

void LeftDoorButtonClickListener::act() { gameController->OpenLeftDoor(); }
void RightDoorButtonClickListener::act() { gameController->OpenRightDoor(); }
void LeftLightButtonClickListener::act() { gameController->SwitchLeftLight(); }
void RightLightButtonClickListener::act() { gameController->SwitchRightLight(); }

}  // namespace qm
