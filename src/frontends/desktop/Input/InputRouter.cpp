/*
 * Turns SDL mouse, touch, keyboard and gamepad events into pointer presses, moves and taps for the
 * engine, and works sliders, dropdowns and toggles directly where a tap would not. Events enter
 * through handle; update, called with the time passed, keeps an emulated drag going while a pan
 * key or the stick is held. One pointer is followed at a time, and a real press ends the emulated
 * one. sceneStarted must be called whenever the scene changes, because the remembered press
 * targets point into the old scene.
 */
#include "frontends/desktop/Input/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

namespace qm::desktop {

namespace {

// Two thresholds keep a half-pulled trigger from tapping repeatedly: it goes down above 16000,
// stays down if it wavers to 12000, and must fall below 8000 before it can tap again.
constexpr Sint16 kTriggerOn = 16000;
constexpr Sint16 kTriggerOff = 8000;
constexpr float kStickDeadZone = 0.25f;

bool nameMeansBack(const std::string& name) {
    std::string lower(name);
    // tolower is undefined for negative values, hence the unsigned char: letters outside ASCII may
    // be negative as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("back") != std::string::npos || lower.find("close") != std::string::npos;
}

// A button or tap handler of its own: then a tap is the widget's whole answer.
bool hasOwnTap(const SceneObject& o) { return o.button() || static_cast<bool>(o.onTap); }

// How a gamepad's own buttons are usually labelled.
const char* padName(SDL_GameControllerButton b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "A";
    case SDL_CONTROLLER_BUTTON_B: return "B";
    case SDL_CONTROLLER_BUTTON_X: return "X";
    case SDL_CONTROLLER_BUTTON_Y: return "Y";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    // SDL may have no name for a button and return null; helpText leaves such a binding out.
    default: return SDL_GameControllerGetStringForButton(b);
    }
}

const char* padName(SDL_GameControllerAxis a) {
    switch (a) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return "LT";
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return "RT";
    default: return SDL_GameControllerGetStringForAxis(a);
    }
}

std::string keyName(SDL_Scancode code) {
    // Goes through the current layout, so the name matches what is printed on the player's key:
    // the A position reads "Q" on a French keyboard. A key the layout has no name for falls back
    // to its scancode's name.
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(code));
    if (name && *name) return name;
    return SDL_GetScancodeName(code);
}

}  // namespace

InputRouter::InputRouter(Engine& engine, std::vector<KeyBinding> bindings)
    : engine_(engine), bindings_(std::move(bindings)) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
        }
    }
}

InputRouter::~InputRouter() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void InputRouter::sceneStarted() {
    // pressScene_ keeps the old number, so a press begun before the change can no longer tap or
    // move a slider when it is released.
    ++scene_;
    focus_.reset();
    focusVisible_ = false;
    pressTarget_ = nullptr;
    sliderGrab_ = nullptr;
    widgetPress_ = nullptr;
    // A drag or press in progress carries on in the new scene as a fresh one.
    if (held_) engine_.queuePointerDown(engine_.pointer().position);
    if (panning_) engine_.queuePointerDown(panAt_);
}

// --- Pointer ------------------------------------------------------------------------

void InputRouter::pointerDown(Vec2 p) {
    // The emulated drag is lifted first, or the engine would get two downs with no up between
    // them.
    if (panning_) endPan();
    held_ = true;
    focusVisible_ = false;
    pressScene_ = scene_;
    // Two targets are remembered, since they answer different questions: hitTest's decides whether
    // the release is a tap, controlAt's which widget is worked by hand.
    pressTarget_ = engine_.hitTest(p);
    if (SceneObject* control = controlAt(engine_, p); control && control->slider() && !hasOwnTap(*control)) {
        sliderGrab_ = control;
    }
    widgetPress_ = controlAt(engine_, p);
    engine_.queuePointerDown(p);
    // A press on a slider sets its value at once, without waiting for a move.
    dragSlider(p);
}

void InputRouter::pointerMove(Vec2 p) {
    if (!held_) return;
    engine_.queuePointerMove(p);
    dragSlider(p);
}

void InputRouter::dragSlider(Vec2 p) {
    if (sliderGrab_ && pressScene_ == scene_) {
        Slider* s = sliderGrab_->slider();
        const Rect r = sliderGrab_->screenRect();
        if (s && r.w > 0) {
            // The pointer's place along the slider becomes a share of its range: with the left
            // edge at 100 and a width of 200, x = 150 gives 0.25, which is 25 on a range of 0 to
            // 100. Beyond either end it stays at that end. The width check above avoids dividing
            // by zero.
            const float share = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
            s->setValue(s->minValue + share * (s->maxValue - s->minValue));
        }
    }
}

void InputRouter::pointerUp(Vec2 p) {
    // A release without a press that was taken up, such as one after an ignored press, does
    // nothing.
    if (!held_) return;
    held_ = false;
    engine_.queuePointerUp(p);
    // A press that went down on one control and came up on another (a drag that
    // looked around the office) taps nothing.
    SceneObject* target = engine_.hitTest(p);
    if (target && target == pressTarget_ && pressScene_ == scene_) engine_.queueTap(p);
    // The widgets a tap does nothing for in the engine are worked here: a dropdown steps
    // back on its left half and on on its right half; a toggle nothing covers flips.
    SceneObject* control = controlAt(engine_, p);
    if (control && control == widgetPress_ && pressScene_ == scene_ && !hasOwnTap(*control)) {
        const Rect r = control->screenRect();
        if (Dropdown* d = control->dropdown(); d && !d->options.empty()) {
            const int n = static_cast<int>(d->options.size());
            // Adding n - 1 is a step back that cannot go negative. With four options and the first
            // chosen, the left half gives (0 + 3) % 4 = 3, the last one, and the right half gives
            // 1.
            d->select((d->value() + (p.x < r.x + r.w / 2 ? n - 1 : 1)) % n);
        } else if (Toggle* t = control->toggle(); t && !control->takesTaps()) {
            t->setIsOn(!t->isOn());
        }
    }
    widgetPress_ = nullptr;
    pressTarget_ = nullptr;
    sliderGrab_ = nullptr;
}

const SceneObject* InputRouter::pressed() const {
    if (!held_ || pressScene_ != scene_ || !pressTarget_ || !pressTarget_->button()) return nullptr;
    // Tested afresh on each call: sliding off the button gives null, and sliding back while still
    // holding gives the button again.
    return engine_.hitTest(engine_.pointer().position) == pressTarget_ ? pressTarget_ : nullptr;
}

// --- Emulated drags -----------------------------------------------------------------

void InputRouter::endPan() {
    if (!panning_) return;
    panning_ = false;
    // Only the pointer is lifted; no tap is queued, so looking around presses nothing.
    engine_.queuePointerUp(panAt_);
}

void InputRouter::update(double realSeconds) {
    float dir = static_cast<float>(panKeys_);
    // The stick counts only when no pan key is held, and only beyond the dead zone, so a stick
    // resting slightly off centre does not drift the view.
    if (dir == 0 && std::fabs(panStick_) > kStickDeadZone) dir = panStick_;
    if (dir == 0 || held_) {
        endPan();
        return;
    }
    if (!panning_) {
        panning_ = true;
        // Each drag starts from the middle of the logical screen and then moves by speed times
        // elapsed time, so the pace does not depend on the frame rate.
        panAt_ = {kLogicalWidth / 2, kLogicalHeight / 2};
        engine_.queuePointerDown(panAt_);
    }
    // Looking right drags the view to the left, as a finger would.
    panAt_.x -= dir * kPanSpeed * static_cast<float>(realSeconds);
    engine_.queuePointerMove(panAt_);
}

// --- Keys and focus -----------------------------------------------------------------

bool InputRouter::tapBound(const std::string& path) {
    // A binding whose target is absent or inactive in this scene returns false, which is why the
    // bindings can stay in place across scenes.
    SceneObject* root = engine_.root();
    SceneObject* target = root ? root->find(path) : nullptr;
    if (!target || !target->activeInHierarchy()) return false;
    const Vec2 c = target->screenRect().center();
    if (engine_.hitTest(c) != target) return false;  // hidden under something that takes taps
    engine_.queueTap(c);
    return true;
}

bool InputRouter::goBack() {
    // The topmost one first, in the engine's drawing order.
    const std::vector<SceneObject*> order = engine_.drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        // Buttons are recognised as ways back by their names alone, so renaming one in a scene can
        // change what Escape does.
        if (!o->button() || !o->button()->interactable || !nameMeansBack(o->name())) continue;
        const Vec2 c = o->screenRect().center();
        // A button covered at its centre is passed over, and the search goes on to the ones below
        // it.
        if (engine_.hitTest(c) == o) {
            engine_.queueTap(c);
            return true;
        }
    }
    return false;
}

const SceneObject* InputRouter::focused() {
    SceneObject* f = focus_.current(engine_);
    // With nothing focused any more the mark is hidden too, so a later focus does not appear
    // unasked.
    if (!f) focusVisible_ = false;
    return focusVisible_ ? f : nullptr;
}

void InputRouter::moveFocus(FocusMove move) {
    if (!focusVisible_ && focus_.current(engine_)) {
        focusVisible_ = true;  // the first press shows where the focus is
        return;
    }
    focus_.move(engine_, move);
    // Still hidden if the scene has nothing to focus.
    focusVisible_ = focus_.current(engine_) != nullptr;
}

void InputRouter::activateFocus() {
    SceneObject* f = focusVisible_ ? focus_.current(engine_) : nullptr;
    // With no visible focus, Enter shows one instead of pressing something the player cannot see.
    if (!f) {
        moveFocus(FocusMove::Next);
        return;
    }
    // The dropdown is tried before the tap because a tap does nothing for it in the engine. It
    // steps forward and wraps from the last option to the first.
    if (Dropdown* d = f->dropdown(); d && !d->options.empty() && !hasOwnTap(*f)) {
        d->select((d->value() + 1) % static_cast<int>(d->options.size()));
    } else if (f->takesTaps()) {
        const Vec2 c = f->screenRect().center();
        // A widget covered at its centre is not pressed from the keyboard either.
        if (engine_.hitTest(c) == f) engine_.queueTap(c);
    } else if (Toggle* t = f->toggle()) {
        t->setIsOn(!t->isOn());
    }
}

// The result says whether the arrow was used up. On false, the callers move the focus sideways
// instead; a focused slider therefore keeps left and right to itself, even at its ends.
bool InputRouter::adjustFocused(int direction) {
    SceneObject* f = focusVisible_ ? focus_.current(engine_) : nullptr;
    if (!f) return false;
    if (Slider* s = f->slider()) {
        // A range of 0 to 1 moves by 0.05 a press, so twenty presses cross it.
        const float step = s->wholeNumbers ? 1.0f : (s->maxValue - s->minValue) / 20;
        s->setValue(s->value() + static_cast<float>(direction) * step);
        return true;
    }
    if (Dropdown* d = f->dropdown(); d && !d->options.empty() && !hasOwnTap(*f)) {
        const int n = static_cast<int>(d->options.size());
        // Adding n keeps the sum from going negative: value 0 of 4, stepping back, gives (0 - 1 +
        // 4) % 4 = 3.
        d->select((d->value() + direction + n) % n);
        return true;
    }
    return false;
}

void InputRouter::key(SDL_Scancode code, bool repeat, SDL_Keymod mods) {
    // The fixed keys return before the bindings are searched, so a binding to one of them would
    // have no effect.
    switch (code) {
    case SDL_SCANCODE_F1:
        // Without the check, holding the key would flick the help on and off.
        if (!repeat) help_ = !help_;
        return;
    case SDL_SCANCODE_ESCAPE:
        if (repeat) return;
        // Escape undoes one thing at a time: it closes the help, else taps a way back, else hides
        // the focus mark.
        if (help_) help_ = false;
        else if (!goBack()) focusVisible_ = false;
        return;
    case SDL_SCANCODE_UP: moveFocus(FocusMove::Up); return;
    case SDL_SCANCODE_DOWN: moveFocus(FocusMove::Down); return;
    case SDL_SCANCODE_LEFT:
        if (!adjustFocused(-1)) moveFocus(FocusMove::Left);
        return;
    case SDL_SCANCODE_RIGHT:
        if (!adjustFocused(1)) moveFocus(FocusMove::Right);
        return;
    case SDL_SCANCODE_TAB: moveFocus((mods & KMOD_SHIFT) ? FocusMove::Previous : FocusMove::Next); return;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        if (!repeat) activateFocus();
        return;
    default: break;
    }
    if (repeat) return;  // holding a key does not keep tapping
    for (const KeyBinding& b : bindings_) {
        // SDL reports keys it does not know as UNKNOWN; without the check they would match each
        // binding that has no second key.
        if (code == b.key || (b.alternate != SDL_SCANCODE_UNKNOWN && code == b.alternate)) {
            tapBound(b.path);
            // The search ends at the first match even if its target could not be tapped.
            return;
        }
    }
}

void InputRouter::padButton(SDL_GameControllerButton button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: moveFocus(FocusMove::Up); return;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: moveFocus(FocusMove::Down); return;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        if (!adjustFocused(-1)) moveFocus(FocusMove::Left);
        return;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        if (!adjustFocused(1)) moveFocus(FocusMove::Right);
        return;
    case SDL_CONTROLLER_BUTTON_A: activateFocus(); return;
    // Sent through key so that B and Escape cannot come to differ.
    case SDL_CONTROLLER_BUTTON_B: key(SDL_SCANCODE_ESCAPE, false, KMOD_NONE); return;
    case SDL_CONTROLLER_BUTTON_START: help_ = !help_; return;
    default: break;
    }
    for (const KeyBinding& b : bindings_) {
        if (b.padButton == button) {
            tapBound(b.path);
            return;
        }
    }
}

// True means the event is of a kind handled here, even when it was ignored; false leaves it to the
// caller.
bool InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL also sends touches as mouse events under SDL_TOUCH_MOUSEID. They are dropped because
        // the finger events below already carry them, and one touch would otherwise press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerHeld_) return true;
        pointerDown(windowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerHeld_) return true;
        pointerMove(windowToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || fingerHeld_) return true;
        pointerUp(windowToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        return true;
    case SDL_FINGERDOWN:
        if (fingerHeld_ || held_) return true;  // the first finger is the pointer
        fingerHeld_ = true;
        finger_ = e.tfinger.fingerId;
        // SDL gives finger positions as shares of the window, so they are scaled up first: 0.5
        // across a 1280 wide window is 640.
        pointerDown(
            windowToLogical(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)));
        return true;
    case SDL_FINGERMOTION:
        if (!fingerHeld_ || e.tfinger.fingerId != finger_) return true;
        pointerMove(
            windowToLogical(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)));
        return true;
    case SDL_FINGERUP:
        if (!fingerHeld_ || e.tfinger.fingerId != finger_) return true;
        pointerUp(
            windowToLogical(e.tfinger.x * static_cast<float>(windowW_), e.tfinger.y * static_cast<float>(windowH_)));
        // Cleared after the release, and only for the finger that began the press; other fingers
        // were turned away above.
        fingerHeld_ = false;
        return true;
    case SDL_KEYDOWN:
        // The pan keys are taken before key(), so they cannot also be bound to a button.
        if (e.key.keysym.scancode == kPanLeft || e.key.keysym.scancode == kPanRight) {
            panKeys_ = e.key.keysym.scancode == kPanLeft ? -1 : 1;
            return true;
        }
        key(e.key.keysym.scancode, e.key.repeat != 0, static_cast<SDL_Keymod>(e.key.keysym.mod));
        return true;
    case SDL_KEYUP:
        // Only the key of the current direction stops the pan: hold left, press right, let go of
        // left, and the view goes on to the right.
        if ((e.key.keysym.scancode == kPanLeft && panKeys_ < 0) ||
            (e.key.keysym.scancode == kPanRight && panKeys_ > 0)) {
            panKeys_ = 0;
        }
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads_.push_back(pad);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            // On removal `which` is the joystick's instance id, whereas on arrival it is a device
            // index, so the pad has to be found by asking each one.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                // erase makes the iterator invalid, so the loop must not go on.
                break;
            }
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN: padButton(static_cast<SDL_GameControllerButton>(e.cbutton.button)); return true;
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
            panStick_ = static_cast<float>(e.caxis.value) / 32767.0f;
        } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            // Axis events keep coming while a trigger moves; the remembered state makes one pull
            // one tap.
            bool& down = triggerDown_[axis];
            if (!down && e.caxis.value > kTriggerOn) {
                down = true;
                for (const KeyBinding& b : bindings_) {
                    if (b.padTrigger == axis) tapBound(b.path);
                }
            } else if (down && e.caxis.value < kTriggerOff) {
                down = false;
            }
        }
        return true;
    }
    default: return false;
    }
}

// --- Help ---------------------------------------------------------------------------

bool InputRouter::sceneHasBindings() const {
    const SceneObject* root = engine_.root();
    if (!root) return false;
    return std::any_of(bindings_.begin(), bindings_.end(), [&](const KeyBinding& b) { return root->find(b.path); });
}

// Lists the bindings whose targets exist in the current scene, so the text changes with the scene
// and must be asked for again after a change.
std::string InputRouter::helpText() const {
    std::ostringstream out;
    out << "Keys\n"
        << "Mouse or touch: tap a button; drag to look around the office\n"
        << "Arrows or Tab: move the focus      Enter: press it      Esc: back\n"
        << "F11 or Alt+Enter: full screen      F1: this help      F2: options\n";
    const SceneObject* root = engine_.root();
    bool header = false;
    std::vector<std::string> groupsDone;
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        const KeyBinding& b = bindings_[i];
        if (!root || !root->find(b.path)) continue;
        if (!header) {
            out << "\nHere\n";
            header = true;
        }
        if (!b.group.empty()) {
            // A group is told once, at its first binding found in the scene; its later members are
            // skipped.
            if (std::find(groupsDone.begin(), groupsDone.end(), b.group) != groupsDone.end()) continue;
            groupsDone.push_back(b.group);
            std::string last = keyName(b.key);
            for (std::size_t j = i + 1; j < bindings_.size(); ++j) {
                // The last binding of the group gives the end of the range, as in "1 to 9", which
                // reads rightly only if the group's keys are listed in order.
                if (bindings_[j].group == b.group) last = keyName(bindings_[j].key);
            }
            out << keyName(b.key) << " to " << last << ": " << b.group << "\n";
            continue;
        }
        out << keyName(b.key) << ": " << b.action << "\n";
    }
    // A header means at least one bound target is here, and the look-around keys are told only
    // then.
    if (header) {
        out << keyName(kPanLeft) << " / " << keyName(kPanRight) << ": look left / right\n";
    }
    out << "\nGamepad: D-pad moves the focus, A presses, B goes back, Start shows this help";
    bool padBound = false;
    for (const KeyBinding& b : bindings_) {
        if (!root || !root->find(b.path)) continue;
        const char* name = nullptr;
        if (b.padButton != SDL_CONTROLLER_BUTTON_INVALID) name = padName(b.padButton);
        if (b.padTrigger != SDL_CONTROLLER_AXIS_INVALID) name = padName(b.padTrigger);
        // Bindings with neither a button nor a trigger, like the cameras, have no place in the
        // gamepad list.
        if (!name) continue;
        // The first entry closes the general sentence with a semicolon and a new line; the rest
        // follow after commas.
        out << (padBound ? ", " : ";\n") << name << ": " << b.action;
        padBound = true;
    }
    if (header) out << ", left stick looks around";
    out << "\n";
    return out.str();
}

}  // namespace qm::desktop
