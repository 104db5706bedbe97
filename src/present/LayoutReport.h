// The layout report: every item of a frame in drawing order, where it is on the logical
// screen and, for a text, what it says and whether it fits its box. A front end writes it
// beside a screenshot (`--layout`); the tests read it to prove that every text fits in
// every language and that nothing is drawn over what it must not cover.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace qm::present {

// The layer name of the scene's own items; the layers over the scene have names of their own.
inline constexpr const char* kSceneLayer = "scene";

struct LayoutItem {
    enum class Kind : std::uint8_t { Picture, Text, Fill };

    Kind kind = Kind::Fill;
    // A scene item: its object's path from the scene root. A layer's own item: its layer
    // and the part's name ("options/close/text").
    std::string path;
    std::string layer = kSceneLayer;
    int drawLayer = 0;     // a scene item: the engine's drawing layer of its object
    Rect rect;             // where it is drawn, logical pixels, cut to what shows
    bool control = false;  // its object is a control the player works (button, toggle, list, slider)

    // A text: what it says, the box it is laid out in, its laid-out size and font size (both
    // logical pixels, after any shrinking), and whether it fits the box (lies within it, or
    // scrolls in it).
    std::string text;
    Rect box;
    Vec2 measured;
    float size = 0;
    bool fits = true;
    bool scrolls = false;  // longer than its box, it scrolls there: it fits by scrolling
};

using LayoutReport = std::vector<LayoutItem>;

// Whether a laid-out size lies within a box, allowing two logical pixels for rounding (a
// font size rounds to whole pixels of the output).
bool fitsWithin(Vec2 measured, Rect box);

// The report as JSON: one array, an object per item in drawing order.
std::string layoutJson(const LayoutReport& report);

}  // namespace qm::present
