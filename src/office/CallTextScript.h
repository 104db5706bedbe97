// The phone call's transcript panel: filled once at scene start in the current
// language; a tap slides it open or shut, unless the monitor is open.
#pragma once

#include "platform/engine/Animator.h"
#include "platform/engine/Script.h"
#include "platform/engine/Widgets.h"

namespace qm {

class GameController;

class CallTextScript : public Script {
public:
    GameController* gameController = nullptr;
    Text* text = nullptr;
    Animator* anim = nullptr;

protected:
    void start() override;
};

}  // namespace qm
