// Which key and gamepad button presses which control, by the role its scene builder
// gave it: the office's doors, lights, monitor, nine cameras, recharge and transcript.
// A bound key acts exactly as a tap at its control's centre would.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "present/Input.h"

namespace qm::present {

struct KeyBinding {
    ControlRole role = ControlRole::None;
    int index = 0;  // which of the controls with that role (the cameras, in map order)
    Key key = Key::Unknown;
    Key alternate = Key::Unknown;  // a second key (the keypad's digit)
    std::optional<PadButton> pad;
};

// Holding these drags the view left or right, as a finger would.
inline constexpr Key kPanLeft = Key::Z;
inline constexpr Key kPanRight = Key::C;

// The game's keys: A / D doors (LB / RB), Q / E lights (LT / RT), Space the monitor (Y),
// 1 to 9 and the keypad the cameras in map order, R recharge (X), T the transcript (Back).
std::vector<KeyBinding> gameKeyMap();

// The active control with this role and index, or nullptr.
SceneObject* controlWithRole(SceneObject& root, ControlRole role, int index = 0);
// Whether the scene has a control with this role and index, shown or hidden.
bool hasRole(const SceneObject& root, ControlRole role, int index = 0);

}  // namespace qm::present
