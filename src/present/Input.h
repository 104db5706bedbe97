// The input vocabulary of the presentation layer: what a front end decodes its own
// events into (SDL's on the desktop, the DOM's in the browser) before handing them over.
// Points are logical (the 1920 x 1080 screen), whatever the window or canvas size.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

namespace qm::present {

// Keys by position, as on a US keyboard: an AZERTY player's left-door key sits where A does.
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Digit0,
    Pad1,
    Pad2,
    Pad3,
    Pad4,
    Pad5,
    Pad6,
    Pad7,
    Pad8,
    Pad9,
    Pad0,
    Space,
    Enter,
    PadEnter,
    Escape,
    Backspace,
    Tab,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    PageUp,
    PageDown,
    Home,
    End,
};

// A gamepad's buttons by their usual labels; the triggers count as buttons once pressed
// past their half-way point.
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
};

struct InputEvent {
    enum class Kind : std::uint8_t {
        PointerDown,  // `point`, `pointer`
        PointerMove,
        PointerUp,
        KeyDown,  // `key`, `repeat`, `shift`
        KeyUp,
        PadDown,    // `pad`
        PadStick,   // `value`: the left stick's sideways lean, -1..1
        Wheel,      // `point` under the pointer, `value`: notches turned, up (toward the start) positive
        PadScroll,  // `value`: the right stick's lean, -1 up .. 1 down
    };
    Kind kind = Kind::PointerDown;
    Vec2 point;
    int pointer = 0;  // 0 the mouse; a finger by a number of its own from 1 on
    Key key = Key::Unknown;
    bool repeat = false;  // a key held down, repeating
    bool shift = false;
    PadButton pad = PadButton::A;
    float value = 0;

    bool isPointer() const { return kind <= Kind::PointerUp; }
};

// A key's name: its letter, digit or F-number as on a US keyboard ("A", "F1"), the
// others' in the player's language ("Space", "Пробел").
std::string defaultKeyName(Key key);

inline InputEvent pointerEvent(InputEvent::Kind kind, Vec2 at, int pointer = 0) {
    InputEvent e;
    e.kind = kind;
    e.point = at;
    e.pointer = pointer;
    return e;
}
inline InputEvent keyEvent(InputEvent::Kind kind, Key key, bool repeat = false, bool shift = false) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    e.repeat = repeat;
    e.shift = shift;
    return e;
}
inline InputEvent wheelEvent(Vec2 at, float notches) {
    InputEvent e;
    e.kind = InputEvent::Kind::Wheel;
    e.point = at;
    e.value = notches;
    return e;
}
inline InputEvent padEvent(PadButton button) {
    InputEvent e;
    e.kind = InputEvent::Kind::PadDown;
    e.pad = button;
    return e;
}

}  // namespace qm::present
