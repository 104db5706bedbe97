/*
 * Translates keys between SDL scancodes and the presentation layer's Key in both directions, and
 * gamepad buttons one way. Letters, digits 1 to 9, keypad 1 to 9 and F1 to F12 go by arithmetic on
 * contiguous ranges; the rest come from one table that both directions search, so the two stay
 * each other's inverse. The printed name of a key builds on the same mapping, then asks SDL about
 * the current layout.
 */
#include "frontends/desktop/SdlKeys.h"

#include <array>
#include <utility>

namespace qm::desktop {

namespace {

using present::Key;

// Every key the game knows, with its scancode.
constexpr std::array<std::pair<Key, SDL_Scancode>, 16> kOthers{{
    {Key::Space, SDL_SCANCODE_SPACE},
    {Key::Enter, SDL_SCANCODE_RETURN},
    {Key::PadEnter, SDL_SCANCODE_KP_ENTER},
    {Key::Escape, SDL_SCANCODE_ESCAPE},
    {Key::Backspace, SDL_SCANCODE_BACKSPACE},
    {Key::Tab, SDL_SCANCODE_TAB},
    {Key::Up, SDL_SCANCODE_UP},
    {Key::Down, SDL_SCANCODE_DOWN},
    {Key::Left, SDL_SCANCODE_LEFT},
    {Key::Right, SDL_SCANCODE_RIGHT},
    {Key::Pad0, SDL_SCANCODE_KP_0},
    {Key::Digit0, SDL_SCANCODE_0},
    {Key::PageUp, SDL_SCANCODE_PAGEUP},
    {Key::PageDown, SDL_SCANCODE_PAGEDOWN},
    {Key::Home, SDL_SCANCODE_HOME},
    {Key::End, SDL_SCANCODE_END},
}};

// The range arithmetic holds only while Key lists each of the four ranges without gaps and in the
// order of SDL's scancodes; a reordered enum would shift keys without any error.
int offset(Key key, Key first) { return static_cast<int>(key) - static_cast<int>(first); }
Key shifted(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

}  // namespace

Key keyOf(SDL_Scancode code) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) return shifted(Key::A, code - SDL_SCANCODE_A);
    // SDL numbers 1 to 9 as 30 to 38 and 0 as 39, so scancode 32 gives Digit1 + 2, the 3 key,
    // while 0 is outside the range and comes from the table. The keypad is laid out the same way.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) return shifted(Key::Digit1, code - SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_KP_1 && code <= SDL_SCANCODE_KP_9) return shifted(Key::Pad1, code - SDL_SCANCODE_KP_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12) return shifted(Key::F1, code - SDL_SCANCODE_F1);
    for (const auto& [key, scancode] : kOthers) {
        if (scancode == code) return key;
    }
    return Key::Unknown;
}

SDL_Scancode scancodeOf(Key key) {
    if (key >= Key::A && key <= Key::Z) return static_cast<SDL_Scancode>(SDL_SCANCODE_A + offset(key, Key::A));
    if (key >= Key::Digit1 && key <= Key::Digit9) {
        return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + offset(key, Key::Digit1));
    }
    if (key >= Key::Pad1 && key <= Key::Pad9)
        return static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + offset(key, Key::Pad1));
    if (key >= Key::F1 && key <= Key::F12) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + offset(key, Key::F1));
    for (const auto& [k, scancode] : kOthers) {
        if (k == key) return scancode;
    }
    return SDL_SCANCODE_UNKNOWN;
}

std::optional<present::PadButton> padButtonOf(SDL_GameControllerButton button) {
    using present::PadButton;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    // A button with no counterpart, such as the guide button, gives no value.
    default: return std::nullopt;
    }
}

std::string printedKeyName(Key key) {
    const SDL_Scancode code = scancodeOf(key);
    if (code == SDL_SCANCODE_UNKNOWN) return present::defaultKeyName(key);
    // A scancode is a position on the keyboard, and the current layout turns it into a key with a
    // name. Where the layout gives an empty name, the scancode's own name is used.
    const char* name = SDL_GetKeyName(SDL_GetKeyFromScancode(code));
    if (name && *name) return name;
    return SDL_GetScancodeName(code);
}

}  // namespace qm::desktop
