/*
 * Works out the geometry of a scrolling text and its bar, and keeps the texts' offsets between
 * frames. shown() adds a view to the list and stores the offset it settled on, which scrollTo()
 * and scrollBy() then start from. Offsets are kept by the object's address until reset(), while
 * views go at beginFrame().
 */
#include "present/Scrolling.h"

#include <algorithm>
#include <cmath>

namespace qm::present {

float ScrollView::window() const {
    if (line <= 0) return box.h;
    // A box of 100 with lines of 30 shows 90; a box lower than one line still counts as one.
    return std::max(line, std::floor(box.h / line) * line);
}

float ScrollView::maxOffset() const {
    const float over = content - window();
    if (over <= 0) return 0;
    // Far enough down that the last line shows whole (a hair's rounding is not a line).
    return line > 0 ? std::ceil(over / line - 0.01f) * line : over;
}

float ScrollView::step() const { return line > 0 ? line : ScrollState::kStep; }

Rect ScrollView::track() const {
    return {box.x + box.w + ScrollState::kBarGap, box.y, ScrollState::kBarWidth, window()};
}

Rect ScrollView::thumb() const {
    const Rect t = track();
    if (!overflows()) return t;
    // The lower bound is itself capped by the track's height, as std::clamp needs its bounds in
    // order.
    const float h = std::clamp(t.h * window() / content, std::min(ScrollState::kMinThumb, t.h), t.h);
    return {t.x, t.y + (t.h - h) * (offset / maxOffset()), t.w, h};
}

Rect ScrollView::reach() const {
    const Rect t = track();
    return {t.x - ScrollState::kBarReach, t.y, t.w + 2 * ScrollState::kBarReach, t.h};
}

float ScrollState::offset(const SceneObject& text) const {
    auto it = offsets_.find(&text);
    return it == offsets_.end() ? 0.0f : it->second;
}

float ScrollState::shown(ScrollView v) {
    // What the text allows may have shrunk (a shorter text, a larger box): keep within it.
    float at = std::clamp(offset(*v.text), 0.0f, v.maxOffset());
    // With lines of 30, an offset of 50 becomes 60 and one of 40 becomes 30.
    if (v.line > 0) at = std::min(std::round(at / v.line) * v.line, v.maxOffset());
    v.offset = at;
    offsets_[v.text] = at;
    views_.push_back(v);
    return at;
}

ScrollView* ScrollState::view(const SceneObject& text) {
    for (ScrollView& v : views_) {
        if (v.text == &text) return &v;
    }
    return nullptr;
}

bool ScrollState::scrollTo(const SceneObject& text, float to) {
    ScrollView* v = view(text);
    // Without a view the text's limits are not known, so its offset stays as it was.
    if (!v) return false;
    to = std::clamp(to, 0.0f, v->maxOffset());
    if (to == v->offset) return false;
    v->offset = to;
    offsets_[&text] = to;
    return true;
}

bool ScrollState::scrollBy(const SceneObject& text, float delta) { return scrollTo(text, offset(text) + delta); }

}  // namespace qm::present
