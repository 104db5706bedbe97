/*
 * The setters store a new value before calling their handlers and call none when the value is
 * unchanged, so a handler that sets the same value again does not recurse.
 */
#include "platform/engine/Widgets.h"

#include <algorithm>
#include <cmath>

namespace qm {

void Button::click() {
    if (!interactable) return;
    // Handlers may add handlers or reload the scene; run over a copy.
    const auto handlers = onClick;
    for (const auto& handler : handlers) {
        // A handler may switch the button off, which skips the ones after it.
        if (!interactable) break;
        handler();
    }
}

const std::string& Dropdown::selectedText() const {
    static const std::string kEmpty;
    // options is public and can shrink below the selection, which then reads as empty text.
    if (value_ < 0 || value_ >= static_cast<int>(options.size())) return kEmpty;
    return options[static_cast<std::size_t>(value_)];
}

void Dropdown::select(int index) {
    if (index < 0 || index >= static_cast<int>(options.size())) return;
    if (index == value_) return;
    value_ = index;
    const auto handlers = onValueChanged;
    for (const auto& handler : handlers) handler(*this);
}

int Dropdown::indexOf(const std::string& text) const {
    auto it = std::find(options.begin(), options.end(), text);
    return it == options.end() ? -1 : static_cast<int>(it - options.begin());
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    const auto handlers = onValueChanged;
    for (const auto& handler : handlers) handler(on);
}

void Slider::setValue(float v) {
    // NaN would pass through the clamp and never equal value_, so every such call would run the
    // handlers.
    if (std::isnan(v)) v = minValue;
    v = std::clamp(v, minValue, maxValue);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) return;
    value_ = v;
    const auto handlers = onValueChanged;
    for (const auto& handler : handlers) handler(v);
}

}  // namespace qm
