// The office of the endless night: a clock that never wins and counts the time survived
// (one game minute per second), an attack that shows that time on the end screen and
// stores the progress, and sharing the result. EndlessNight reads its clock.
#pragma once

#include <string>

#include "office/GameController.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Widgets.h"

namespace qm {

class EndlessGameController : public GameController {
public:
    // Filled by the scene: the time survived, on the end screen.
    Text* FinalTimeText = nullptr;
    bool isFocus = false;
    bool isProcessing = false;

    // The time survived in game minutes.
    int getTime() const { return min + hour * 60; }

    // Ticks at once, then every second on every difficulty, until the night is over;
    // never calls the victory. The hour runs past 6 and past 99.
    Routine updateClock() override;
    // Ends the endless night once: the attacker, then after 2 s the end screen with the
    // final time, "Endless Night End" and 8 stored as the progress. Later calls do nothing.
    Routine Attack(std::string enemy) override;

    // Bound to the end screen's share button; ignored while a share is in progress.
    void share();

protected:
    void onFocus(bool hasFocus) override { isFocus = hasFocus; }

private:
    bool attackStarted_ = false;
};

// "07:05", "123:59": the hour with at least two digits, the minute with two.
std::string endlessClockText(int hour, int min);

}  // namespace qm
