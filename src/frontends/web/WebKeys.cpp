/*
 * Turns the browser's key codes and gamepad button numbers into the presentation layer's enums. A
 * key code is tried against four runs of consecutive names, then F10 to F12, then a table of
 * single names. Both lookups keep no state, and a name or number found nowhere gives Unknown or an
 * empty optional.
 */
#include "frontends/web/WebKeys.h"

#include <array>
#include <utility>

namespace qm::web {

namespace {

using present::Key;
using present::PadButton;

// Relies on the Key enumerators being consecutive within a run: "KeyC" gives the offset 2, so the
// result is Key::A + 2. Reordering A to Z, Digit1 to Digit9, Pad1 to Pad9 or F1 to F9 breaks the
// mapping.
Key shifted(Key first, int by) { return static_cast<Key>(static_cast<int>(first) + by); }

constexpr std::array<std::pair<std::string_view, Key>, 16> kNamed{{
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"NumpadEnter", Key::PadEnter},
    {"Escape", Key::Escape},
    {"Backspace", Key::Backspace},
    {"Tab", Key::Tab},
    {"ArrowUp", Key::Up},
    {"ArrowDown", Key::Down},
    {"ArrowLeft", Key::Left},
    {"ArrowRight", Key::Right},
    {"Digit0", Key::Digit0},
    {"Numpad0", Key::Pad0},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"Home", Key::Home},
    {"End", Key::End},
}};

// The single character after `prefix` when `code` is prefix + one character in [first, last].
std::optional<int> suffixIn(std::string_view code, std::string_view prefix, char first, char last) {
    // The exact length keeps "F10" out of the "F" run and lets "NumpadEnter" fall through to the
    // table; it also means back() has a character to read.
    if (code.size() != prefix.size() + 1 || code.substr(0, prefix.size()) != prefix) return std::nullopt;
    const char c = code.back();
    if (c < first || c > last) return std::nullopt;
    return c - first;
}

}  // namespace

Key keyFromCode(std::string_view code) {
    if (auto i = suffixIn(code, "Key", 'A', 'Z')) return shifted(Key::A, *i);
    if (auto i = suffixIn(code, "Digit", '1', '9')) return shifted(Key::Digit1, *i);
    if (auto i = suffixIn(code, "Numpad", '1', '9')) return shifted(Key::Pad1, *i);
    if (auto i = suffixIn(code, "F", '1', '9')) return shifted(Key::F1, *i);
    if (code == "F10") return Key::F10;
    if (code == "F11") return Key::F11;
    if (code == "F12") return Key::F12;
    for (const auto& [name, key] : kNamed) {
        if (name == code) return key;
    }
    return Key::Unknown;
}

std::optional<PadButton> padButtonFromIndex(int index) {
    // Numbers left out, such as 6, 7, 10 and 11, give an empty optional.
    static constexpr std::array<std::pair<int, PadButton>, 12> kButtons{{
        {0, PadButton::A},
        {1, PadButton::B},
        {2, PadButton::X},
        {3, PadButton::Y},
        {4, PadButton::LeftShoulder},
        {5, PadButton::RightShoulder},
        {8, PadButton::Back},
        {9, PadButton::Start},
        {12, PadButton::DpadUp},
        {13, PadButton::DpadDown},
        {14, PadButton::DpadLeft},
        {15, PadButton::DpadRight},
    }};
    for (const auto& [i, button] : kButtons) {
        if (i == index) return button;
    }
    return std::nullopt;
}

}  // namespace qm::web
