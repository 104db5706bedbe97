// Turns decoded input into the engine's. The pointer (the mouse or the first finger down)
// drives the engine's pointer; a release over the control the press went down on is a
// tap there. A bound key acts exactly as a tap at its control's centre would: when the
// control is hidden or something covers it, the key does nothing. Arrows and Tab move a
// visible focus, Enter activates it, Escape taps the topmost control tagged as the way
// back; a gamepad does the same through its buttons, and the left stick looks around.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "present/FocusNavigator.h"
#include "present/Input.h"
#include "present/KeyMap.h"

namespace qm::present {

class InputRouter {
public:
    static constexpr float kPanSpeed = 1400;  // logical pixels a second of emulated drag

    InputRouter(Engine& engine, std::vector<KeyBinding> bindings);
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Handles one event meant for the game (the layers over it had their turn).
    void handle(const InputEvent& event);
    // Keeps held-key and stick panning going; call once a loop with the real time passed.
    void update(double realSeconds);
    // A new scene started: the old focus, press and drag are gone.
    void sceneStarted();

    // Taps the active control with this role the way its key does; false when the tap
    // would not reach it.
    bool tapRole(ControlRole role, int index = 0);
    // Taps the topmost reachable control tagged Back, if there is one.
    bool goBack();
    // Hides the visible focus (Escape with nothing to go back to).
    void hideFocus() { focusVisible_ = false; }

    // What the overlay shows.
    const SceneObject* focused();
    const SceneObject* pressed() const;
    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    // Whether the current scene has a control that a bound key presses, shown or not.
    bool sceneHasBindings() const;

private:
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void dragSlider(Vec2 p);
    void key(Key key, bool repeat, bool shift);
    void padButton(PadButton button);
    void activateFocus();
    bool adjustFocused(int direction);
    void moveFocus(FocusMove move);
    void endPan();

    Engine& engine_;
    std::vector<KeyBinding> bindings_;
    FocusNavigator focus_;
    bool focusVisible_ = false;

    // The pointer: the mouse or the first finger down.
    bool held_ = false;
    int finger_ = 0;
    bool fingerHeld_ = false;
    SceneObject* pressTarget_ = nullptr;
    SceneObject* sliderGrab_ = nullptr;
    SceneObject* widgetPress_ = nullptr;
    std::uint64_t pressScene_ = 0;
    std::uint64_t scene_ = 0;

    // Emulated drags from keys or a stick.
    int panKeys_ = 0;  // -1 left, +1 right
    float panStick_ = 0;
    bool panning_ = false;
    Vec2 panAt_;
};

}  // namespace qm::present
