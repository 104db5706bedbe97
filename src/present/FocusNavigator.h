// What a keyboard or gamepad can reach: the active controls (buttons, tap handlers,
// dropdowns, toggles, sliders) that a tap at their centre would reach, and a visible
// focus that moves over them by direction or in reading order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qm::present {

enum class FocusMove { Up, Down, Left, Right, Next, Previous };

// The topmost active object under the point that takes taps or is a dropdown, toggle or
// slider (which the engine's own hit test passes over).
SceneObject* controlAt(const Engine& engine, Vec2 point);
bool isWidget(const SceneObject& object);
// Whether a tap at the centre of `object` reaches it (for a widget: whether it is the
// topmost control there).
bool reachableAtCentre(const Engine& engine, const SceneObject& object);
// The controls a focus can land on, in scene order.
std::vector<SceneObject*> focusCandidates(const Engine& engine);

class FocusNavigator {
public:
    // Forgets the focus (a new scene).
    void reset() { focused_ = nullptr; }
    // Moves the focus; the first move of a scene lands on the first control in reading order.
    void move(const Engine& engine, FocusMove move);
    // The focused control if it is still a candidate; a focus that went away is dropped.
    SceneObject* current(const Engine& engine);
    void set(SceneObject* object) { focused_ = object; }

private:
    SceneObject* focused_ = nullptr;
};

}  // namespace qm::present
