/*
 * Turns input events into pointer moves and taps queued on the engine, and into direct changes of
 * sliders, dropdowns and toggles. Pan keys and the stick just store a direction, which update
 * turns into a drag on each loop. A press remembers its targets together with a scene counter, so
 * sceneStarted has to run at a scene change before those pointers are used again. Real presses and
 * emulated drags share the engine's one pointer: a press ends the drag first, and no drag runs
 * while a press is held.
 */
#include "present/InputRouter.h"

#include <algorithm>
#include <cmath>

namespace qm::present {

namespace {

// Leans of up to a quarter either way count as rest, so a stick that does not settle at exactly
// zero leaves the view still.
constexpr float kStickDeadZone = 0.25f;

// A button or tap handler of its own: then a tap is the widget's whole answer.
bool hasOwnTap(const SceneObject& o) { return o.button() || static_cast<bool>(o.onTap); }

}  // namespace

InputRouter::InputRouter(Engine& engine, std::vector<KeyBinding> bindings)
    : engine_(engine), bindings_(std::move(bindings)) {}

void InputRouter::sceneStarted() {
    // Moving the counter on makes pressScene_ stale, so a press begun in the old scene can no
    // longer drag a slider or end in a tap, though held_ stays set until the release.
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
    // The emulated drag must be released before the new press is queued, or the engine would get
    // two downs in a row.
    if (panning_) endPan();
    held_ = true;
    focusVisible_ = false;
    pressScene_ = scene_;
    pressTarget_ = engine_.hitTest(p);
    if (SceneObject* control = controlAt(engine_, p); control && control->slider() && !hasOwnTap(*control)) {
        sliderGrab_ = control;
    }
    // Kept apart from pressTarget_ because the engine's hit test passes over bare widgets; the
    // release compares each with its own kind of lookup.
    widgetPress_ = controlAt(engine_, p);
    engine_.queuePointerDown(p);
    // Sets a grabbed slider at once, so a press without any movement already changes it.
    dragSlider(p);
}

void InputRouter::pointerMove(Vec2 p) {
    // Movement with nothing held is dropped, so hovering does not reach the engine.
    if (!held_) return;
    engine_.queuePointerMove(p);
    dragSlider(p);
}

void InputRouter::dragSlider(Vec2 p) {
    if (sliderGrab_ && pressScene_ == scene_) {
        Slider* s = sliderGrab_->slider();
        const Rect r = sliderGrab_->screenRect();
        // An empty rectangle would mean dividing by zero below.
        if (s && r.w > 0) {
            // A slider from 0 to 10 at x 100, 200 wide, pressed at 150 gives a share of 0.25 and a
            // value of 2.5. The clamp holds the end values when the pointer runs past the track.
            const float share = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
            s->setValue(s->minValue + share * (s->maxValue - s->minValue));
        }
    }
}

void InputRouter::pointerUp(Vec2 p) {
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
            // Adding n - 1 is a step back that stays non-negative: with four options, the left
            // half at 0 gives 3, and the right half at 3 gives 4 % 4 = 0.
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
    // Sliding off the button ends the pressed look and sliding back restores it, matching whether
    // a release there would tap.
    return engine_.hitTest(engine_.pointer().position) == pressTarget_ ? pressTarget_ : nullptr;
}

// --- Emulated drags -----------------------------------------------------------------

void InputRouter::endPan() {
    if (!panning_) return;
    panning_ = false;
    engine_.queuePointerUp(panAt_);
}

void InputRouter::update(double realSeconds) {
    float dir = static_cast<float>(panKeys_);
    // Keys win over the stick. They pan at full speed, while the stick's lean scales the speed.
    if (dir == 0 && std::fabs(panStick_) > kStickDeadZone) dir = panStick_;
    if (dir == 0 || held_) {
        endPan();
        return;
    }
    if (!panning_) {
        panning_ = true;
        // Each emulated drag starts afresh from the middle of the screen.
        panAt_ = {kLogicalWidth / 2, kLogicalHeight / 2};
        engine_.queuePointerDown(panAt_);
    }
    // Looking right drags the view to the left, as a finger would.
    panAt_.x -= dir * kPanSpeed * static_cast<float>(realSeconds);
    engine_.queuePointerMove(panAt_);
}

// --- Keys and focus -----------------------------------------------------------------

bool InputRouter::tapRole(ControlRole role, int index) {
    SceneObject* root = engine_.root();
    SceneObject* target = root ? controlWithRole(*root, role, index) : nullptr;
    if (!target) return false;
    const Vec2 c = target->screenRect().center();
    if (engine_.hitTest(c) != target) return false;  // hidden under something that takes taps
    engine_.queueKeyTap(c, role, index);
    return true;
}

bool InputRouter::goBack() {
    // The topmost one first, in the engine's drawing order.
    const std::vector<SceneObject*> order = engine_.drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject* o = *it;
        // A disabled or covered Back button is passed over, so it does not keep one beneath it
        // from being found.
        if (o->role != ControlRole::Back || !o->button() || !o->button()->interactable) continue;
        const Vec2 c = o->screenRect().center();
        if (engine_.hitTest(c) == o) {
            engine_.queueTap(c);
            return true;
        }
    }
    return false;
}

const SceneObject* InputRouter::focused() {
    SceneObject* f = focus_.current(engine_);
    // Once the focused control is gone the flag is cleared too, so the next focus does not appear
    // until a move shows it.
    if (!f) focusVisible_ = false;
    return focusVisible_ ? f : nullptr;
}

void InputRouter::moveFocus(FocusMove move) {
    if (!focusVisible_ && focus_.current(engine_)) {
        focusVisible_ = true;  // the first press shows where the focus is
        return;
    }
    focus_.move(engine_, move);
    focusVisible_ = focus_.current(engine_) != nullptr;
}

// With no visible focus this only shows or places one and activates nothing, so the player sees
// the target before a second press works it.
void InputRouter::activateFocus() {
    SceneObject* f = focusVisible_ ? focus_.current(engine_) : nullptr;
    if (!f) {
        moveFocus(FocusMove::Next);
        return;
    }
    if (Dropdown* d = f->dropdown(); d && !d->options.empty() && !hasOwnTap(*f)) {
        d->select((d->value() + 1) % static_cast<int>(d->options.size()));
    } else if (f->takesTaps()) {
        const Vec2 c = f->screenRect().center();
        if (engine_.hitTest(c) == f) engine_.queueTap(c);
    } else if (Toggle* t = f->toggle()) {
        t->setIsOn(!t->isOn());
    }
}

// Returns whether the control used the direction. On false the callers move the focus instead, so
// left and right stay with a focused slider or a dropdown that has options.
bool InputRouter::adjustFocused(int direction) {
    SceneObject* f = focusVisible_ ? focus_.current(engine_) : nullptr;
    if (!f) return false;
    if (Slider* s = f->slider()) {
        // A continuous slider takes twentieths of its range: 0 to 10 moves by 0.5.
        const float step = s->wholeNumbers ? 1.0f : (s->maxValue - s->minValue) / 20;
        s->setValue(s->value() + static_cast<float>(direction) * step);
        return true;
    }
    if (Dropdown* d = f->dropdown(); d && !d->options.empty() && !hasOwnTap(*f)) {
        const int n = static_cast<int>(d->options.size());
        // Adding n keeps a step back from 0 positive: with three options, (0 - 1 + 3) % 3 = 2.
        d->select((d->value() + direction + n) % n);
        return true;
    }
    return false;
}

// Arrows and Tab act on repeats as well, so holding one keeps moving. Escape, Enter and the bound
// keys act on the first press only. Keys handled in the switch do not get as far as the bindings.
void InputRouter::key(Key code, bool repeat, bool shift) {
    switch (code) {
    case Key::Escape:
        if (repeat) return;
        if (!goBack()) focusVisible_ = false;
        return;
    case Key::Up: moveFocus(FocusMove::Up); return;
    case Key::Down: moveFocus(FocusMove::Down); return;
    case Key::Left:
        if (!adjustFocused(-1)) moveFocus(FocusMove::Left);
        return;
    case Key::Right:
        if (!adjustFocused(1)) moveFocus(FocusMove::Right);
        return;
    case Key::Tab: moveFocus(shift ? FocusMove::Previous : FocusMove::Next); return;
    case Key::Enter:
    case Key::PadEnter:
        if (!repeat) activateFocus();
        return;
    default: break;
    }
    if (repeat) return;  // holding a key does not keep tapping
    for (const KeyBinding& b : bindings_) {
        // Unknown as the alternate means there is none, so it must not match an event whose key is
        // Unknown too.
        if (code == b.key || (b.alternate != Key::Unknown && code == b.alternate)) {
            tapRole(b.role, b.index);
            return;
        }
    }
}

void InputRouter::padButton(PadButton button) {
    switch (button) {
    case PadButton::DpadUp: moveFocus(FocusMove::Up); return;
    case PadButton::DpadDown: moveFocus(FocusMove::Down); return;
    case PadButton::DpadLeft:
        if (!adjustFocused(-1)) moveFocus(FocusMove::Left);
        return;
    case PadButton::DpadRight:
        if (!adjustFocused(1)) moveFocus(FocusMove::Right);
        return;
    case PadButton::A: activateFocus(); return;
    case PadButton::B: key(Key::Escape, false, false); return;
    default: break;
    }
    for (const KeyBinding& b : bindings_) {
        // A binding without a pad button holds an empty optional, which equals no button.
        if (b.pad == button) {
            tapRole(b.role, b.index);
            return;
        }
    }
}

void InputRouter::handle(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
    case K::PointerDown:
        // The mouse is ignored while a finger holds the pointer, and a new finger while the mouse
        // or another finger does, so one press is not mixed from two sources.
        if (e.pointer == 0) {
            if (!fingerHeld_) pointerDown(e.point);
        } else if (!fingerHeld_ && !held_) {  // the first finger is the pointer
            fingerHeld_ = true;
            finger_ = e.pointer;
            pointerDown(e.point);
        }
        return;
    case K::PointerMove:
        if (e.pointer == 0 ? !fingerHeld_ : (fingerHeld_ && e.pointer == finger_)) pointerMove(e.point);
        return;
    case K::PointerUp:
        if (e.pointer == 0) {
            if (!fingerHeld_) pointerUp(e.point);
        } else if (fingerHeld_ && e.pointer == finger_) {
            pointerUp(e.point);
            fingerHeld_ = false;
        }
        return;
    case K::KeyDown:
        if (e.key == kPanLeft || e.key == kPanRight) {
            panKeys_ = e.key == kPanLeft ? -1 : 1;
            return;
        }
        key(e.key, e.repeat, e.shift);
        return;
    case K::KeyUp:
        // Only the key whose direction is in force stops the pan: with C pressed after Z, letting
        // go of Z keeps the view moving right.
        if ((e.key == kPanLeft && panKeys_ < 0) || (e.key == kPanRight && panKeys_ > 0)) panKeys_ = 0;
        return;
    case K::PadDown: padButton(e.pad); return;
    case K::PadStick: panStick_ = e.value; return;
    case K::Wheel:
    case K::PadScroll: return;  // the game has no use for them; a scrolling text takes them first
    }
}

bool InputRouter::sceneHasBindings() const {
    const SceneObject* root = engine_.root();
    if (!root) return false;
    return std::any_of(bindings_.begin(), bindings_.end(),
                       [&](const KeyBinding& b) { return hasRole(*root, b.role, b.index); });
}

}  // namespace qm::present
