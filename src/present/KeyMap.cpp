/*
 * Builds the game's table of bindings and finds controls by role and index in the scene tree. Both
 * lookups share one depth-first walk: pressing a control skips inactive branches, while asking
 * whether it exists searches them too.
 */
#include "present/KeyMap.h"

namespace qm::present {

namespace {

SceneObject* findRole(const SceneObject& o, ControlRole role, int index, bool activeOnly) {
    if (activeOnly && !o.activeInHierarchy()) return nullptr;
    // A parent is tested before its children, and the first match wins if two objects share a role
    // and index. The cast lets one walk serve both callers; hasRole only turns the result into a
    // yes or no.
    if (o.role == role && o.roleIndex == index) return const_cast<SceneObject*>(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (SceneObject* found = findRole(o.childAt(i), role, index, activeOnly)) return found;
    }
    return nullptr;
}

}  // namespace

std::vector<KeyBinding> gameKeyMap() {
    std::vector<KeyBinding> keys = {
        {ControlRole::LeftDoor, 0, Key::A, Key::Unknown, PadButton::LeftShoulder},
        {ControlRole::RightDoor, 0, Key::D, Key::Unknown, PadButton::RightShoulder},
        {ControlRole::LeftLight, 0, Key::Q, Key::Unknown, PadButton::LeftTrigger},
        {ControlRole::RightLight, 0, Key::E, Key::Unknown, PadButton::RightTrigger},
        {ControlRole::Monitor, 0, Key::Space, Key::Unknown, PadButton::Y},
    };
    const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                          Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9};
    const Key keypad[] = {Key::Pad1, Key::Pad2, Key::Pad3, Key::Pad4, Key::Pad5,
                          Key::Pad6, Key::Pad7, Key::Pad8, Key::Pad9};
    // Camera indices start at 0, so digit 1 and keypad 1 press index 0, and the nines index 8.
    for (int i = 0; i < 9; ++i) keys.push_back({ControlRole::Camera, i, digits[i], keypad[i], std::nullopt});
    keys.push_back({ControlRole::Recharge, 0, Key::R, Key::Unknown, PadButton::X});
    keys.push_back({ControlRole::Transcript, 0, Key::T, Key::Unknown, PadButton::Back});
    return keys;
}

SceneObject* controlWithRole(SceneObject& root, ControlRole role, int index) {
    // None stands for no control, so an object carrying that value must not match.
    if (role == ControlRole::None) return nullptr;
    return findRole(root, role, index, true);
}

bool hasRole(const SceneObject& root, ControlRole role, int index) {
    return role != ControlRole::None && findRole(root, role, index, false);
}

}  // namespace qm::present
