// The two office doors. Close() toggles the door despite its name: it drives the door's
// animation flag "isOpen" and flips isClosed, so the flag is always !isClosed.
#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Script.h"

namespace qm {

class DoorScript : public Script {
public:
    Animator* anim = nullptr;
    bool isClosed = false;

    void Close();

protected:
    void start() override;
};

class LefttDoor : public DoorScript {};
class RightDoor : public DoorScript {};

}  // namespace qm
