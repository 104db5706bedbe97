// The user-interface widgets a scene object can carry: text, picture, button, dropdown,
// toggle and slider. They hold state and run their handlers; drawing is the backend's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace qm {

class SceneObject;

enum class TextAlign { Left, Center, Right };

struct Text {
    std::string text;
    float fontSize = 36;
    Color color{0.85f, 0.85f, 0.8f, 1};
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool wrap = true;  // wraps at the object's width
    // Longer than its box, it scrolls there in a front end (wheel, keys, a scroll bar)
    // instead of spilling out of it.
    bool scrolls = false;
};

// A picture by resource path; the empty path is the empty picture. `enabled` is the
// picture's own visibility flag, apart from its object's.
struct Picture {
    std::string path;
    bool enabled = true;
    Color tint{1, 1, 1, 1};
    // With reduced flashing a front end fades it in and out instead of snapping it
    // (a doorway's darkness that the light blinks show and hide).
    bool softened = false;
    // A control's face that a front end still draws, unlit, while its object is hidden,
    // whatever `enabled` says: the blackout's door buttons look dead, not switched on.
    bool deadWhenHidden = false;
};

class Button {
public:
    bool interactable = true;
    std::vector<std::function<void()>> onClick;
    // A front end marks the button while this holds (the camera being watched); unset, never.
    std::function<bool()> marked;

    void addListener(std::function<void()> handler) { onClick.push_back(std::move(handler)); }
    // What a tap does: runs the handlers, in the order added, only while interactable.
    void click();
};

class Dropdown {
public:
    std::vector<std::string> options;
    std::vector<std::function<void(Dropdown&)>> onValueChanged;

    int value() const { return value_; }
    const std::string& selectedText() const;
    // Selects `index` and runs the handlers when it differs from the selection; an index
    // the dropdown does not have (such as -1) keeps the selection and runs nothing.
    void select(int index);
    // The index of the first option equal to `text`, or -1.
    int indexOf(const std::string& text) const;

private:
    int value_ = 0;
};

class Toggle {
public:
    std::vector<std::function<void(bool)>> onValueChanged;
    bool isOn() const { return isOn_; }
    void setIsOn(bool on);

private:
    bool isOn_ = true;
};

class Slider {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamped to [minValue, maxValue] (rounded when wholeNumbers); NaN becomes minValue.
    void setValue(float v);

private:
    float value_ = 0;
};

}  // namespace qm
