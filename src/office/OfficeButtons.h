// The four tappable door and light buttons beside the doorways. A tap calls the office,
// then flips the button's own picture, whether or not the office acted.
#pragma once

#include "platform/engine/Script.h"

namespace qm {

class GameController;

class OfficeButton : public Script {
public:
    GameController* gameController = nullptr;

protected:
    void start() override;
    virtual void act() = 0;
};

class LeftDoorButtonClickListener : public OfficeButton {
    void act() override;
};
class RightDoorButtonClickListener : public OfficeButton {
    void act() override;
};
class LeftLightButtonClickListener : public OfficeButton {
    void act() override;
};
class RightLightButtonClickListener : public OfficeButton {
    void act() override;
};

}  // namespace qm
