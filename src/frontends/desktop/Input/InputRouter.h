// Turns SDL's mouse, touch, keyboard and game-controller events into the engine's input.
// The pointer (mouse or the first finger) drives the engine's pointer; a release over
// the control that the press went down on is a tap there. A bound key acts exactly as a
// tap at its button's centre would: when the button is hidden or something covers it,
// the key does nothing. Arrows and Tab move a visible focus, Enter activates it, Escape
// taps the scene's back or close button; a gamepad does the same through its buttons.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "frontends/desktop/Input/FocusNavigator.h"
#include "frontends/desktop/Letterbox.h"

namespace qm::desktop {

// A key (and optionally a gamepad button or trigger) that taps the button at `path`.
struct KeyBinding {
    SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
    SDL_Scancode alternate = SDL_SCANCODE_UNKNOWN;
    std::string path;    // from the scene root, e.g. "Office/doorButtons/LeftDoorButton"
    std::string action;  // for the help: "left door"
    std::string group;   // bindings of one group share a help line ("cameras, in map order")
    SDL_GameControllerButton padButton = SDL_CONTROLLER_BUTTON_INVALID;
    SDL_GameControllerAxis padTrigger = SDL_CONTROLLER_AXIS_INVALID;
};

class InputRouter {
public:
    static constexpr SDL_Scancode kPanLeft = SDL_SCANCODE_Z;
    static constexpr SDL_Scancode kPanRight = SDL_SCANCODE_C;
    static constexpr float kPanSpeed = 1400;  // logical pixels a second of emulated drag

    InputRouter(Engine& engine, std::vector<KeyBinding> bindings);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // The window's size in the units of its mouse events.
    void setWindowSize(int width, int height) {
        windowW_ = width;
        windowH_ = height;
        box_ = Letterbox::fit(width, height);
    }
    const Letterbox& letterbox() const { return box_; }

    // True when the event was input and has been handled.
    bool handle(const SDL_Event& event);
    // Keeps held-key and stick panning going; call once a loop with the real time passed.
    void update(double realSeconds);
    // A new scene started: the old focus, press and drag are gone.
    void sceneStarted();

    // Taps the button at `path` the way its key does; false when the tap would not reach it.
    bool tapBound(const std::string& path);
    // Taps the scene's active back or close button, if there is one a tap reaches.
    bool goBack();

    // What the overlay shows.
    const SceneObject* focused();
    bool focusVisible() const { return focusVisible_; }
    const SceneObject* pressed() const;
    bool helpVisible() const { return help_; }
    void setHelpVisible(bool visible) { help_ = visible; }
    // The help text for the current scene: its bound keys and the general ones.
    std::string helpText() const;
    // Whether the current scene has any bound key that exists in it.
    bool sceneHasBindings() const;

private:
    void pointerDown(Vec2 p);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p);
    void dragSlider(Vec2 p);
    void key(SDL_Scancode code, bool repeat, SDL_Keymod mods);
    void padButton(SDL_GameControllerButton button);
    void activateFocus();
    bool adjustFocused(int direction);
    void moveFocus(FocusMove move);
    void endPan();
    Vec2 windowToLogical(float x, float y) const { return box_.toLogical(x, y); }

    Engine& engine_;
    std::vector<KeyBinding> bindings_;
    Letterbox box_;
    int windowW_ = 1, windowH_ = 1;
    FocusNavigator focus_;
    bool focusVisible_ = false;
    bool help_ = false;

    // The pointer: the mouse or the first finger down.
    bool held_ = false;
    SDL_FingerID finger_ = 0;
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
    bool triggerDown_[SDL_CONTROLLER_AXIS_MAX] = {};
    std::vector<SDL_GameController*> pads_;
};

}  // namespace qm::desktop
