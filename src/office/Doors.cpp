#include "office/Doors.h"

#include "platform/engine/SceneObject.h"

namespace qm {

void DoorScript::start() { anim = object().animator(); }

void DoorScript::Close() {
    // A closed door starts opening, an open one starts closing.
    if (anim) anim->setBool("isOpen", isClosed);
    isClosed = !isClosed;
}

}  // namespace qm
