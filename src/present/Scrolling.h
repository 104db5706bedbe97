// Texts longer than their boxes (a long call's transcript) scroll inside them instead of
// spilling out: the drawer keeps each one's offset, draws its scroll bar and notes, frame
// by frame, where it shows, for the scroll layer (ScrollLayer.h) that moves it.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace qm::present {

// A scrolling text as the last frame showed it, in logical pixels.
struct ScrollView {
    const SceneObject* text = nullptr;
    Rect box;           // the text's own box
    Rect visible;       // the part of its window that showed; empty when none did
    float content = 0;  // the laid-out text's height
    float line = 0;     // a line's height when known: the window then holds whole lines
    float offset = 0;   // how far it is scrolled down, 0..maxOffset()

    // The height of the box that shows text: whole lines, so no line is ever cut in half.
    float window() const;
    float maxOffset() const;
    bool overflows() const { return maxOffset() > 0; }
    // What a step of the keys or the wheel moves: a line.
    float step() const;
    // The scroll bar's track beside the window, and its thumb, which shows what of the
    // text shows.
    Rect track() const;
    Rect thumb() const;
    // Where a press takes the bar: the track, widened for a finger.
    Rect reach() const;
};

class ScrollState {
public:
    static constexpr float kBarWidth = 8;
    static constexpr float kBarGap = 8;     // between the box and the track
    static constexpr float kBarReach = 22;  // on either side of the track, for a finger
    static constexpr float kMinThumb = 40;
    static constexpr float kStep = 32;  // a step when the line height is not known

    // Where scrolling left the text (what the last frame drew, or asked for since).
    float offset(const SceneObject& text) const;
    // The drawer shows the text this frame (called in drawing order), at the offset it
    // asked for held within the text and moved to a line's start; returns that offset.
    float shown(ScrollView view);
    // A frame begins: what showed in the last one is forgotten.
    void beginFrame() { views_.clear(); }
    // The scrolling texts of the last frame, bottom first.
    const std::vector<ScrollView>& views() const { return views_; }
    // Scrolls by `delta` logical pixels (down when positive), held within the text and
    // drawn from the nearest line's start; true when it moved.
    bool scrollBy(const SceneObject& text, float delta);
    bool scrollTo(const SceneObject& text, float offset);
    // A new scene: every text starts at its top.
    void reset() {
        offsets_.clear();
        views_.clear();
    }

private:
    ScrollView* view(const SceneObject& text);

    std::unordered_map<const SceneObject*, float> offsets_;
    std::vector<ScrollView> views_;
};

}  // namespace qm::present
