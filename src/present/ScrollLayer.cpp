/*
 * Turns wheel, key, stick and pointer input into offset changes on the ScrollState. take() finds
 * the view an event is meant for and returns true when the event is used up, false to let it go
 * on. The stick's lean is only stored there; update() turns it into movement with the time passed.
 * A press on a bar sets a Grab that lasts until the same pointer goes up.
 */
#include "present/ScrollLayer.h"

#include <cmath>

namespace qm::present {

namespace {

using Kind = InputEvent::Kind;

// Clips only the height, so the widened width survives: a reach from y 100 to 500 over a visible
// part from 200 to 400 gives y 200, height 200. Without overlap the height is 0.
Rect widenedToVisible(Rect reach, const Rect& visible) {
    const float top = std::max(reach.y, visible.y), bottom = std::min(reach.y + reach.h, visible.y + visible.h);
    return {reach.x, top, reach.w, std::max(0.0f, bottom - top)};
}

}  // namespace

bool ScrollLayer::reachable(const ScrollView& view, Vec2 point) const {
    // A tap there would reach the text or what holds it (the panel it lies on): nothing covers it.
    const SceneObject* hit = engine_.hitTest(point);
    if (!hit) return true;
    // Walking up from the text accepts a hit on a panel that holds it; a hit on anything outside
    // that chain counts as a cover.
    for (const SceneObject* o = view.text; o; o = o->parent()) {
        if (o == hit) return true;
    }
    return false;
}

// Views are noted in drawing order, so the search runs backwards to meet the topmost first. The
// pointer returned leads into the state's list and holds only until that list changes.
const ScrollView* ScrollLayer::viewAt(Vec2 point, bool onBar) const {
    const std::vector<ScrollView>& views = state_.views();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        const ScrollView& v = *it;
        if (v.visible.w <= 0 || v.visible.h <= 0) continue;
        if (onBar) {
            if (!v.overflows() || !widenedToVisible(v.reach(), v.visible).contains(point)) continue;
            // The cover test is made on the track's centre line, not at the press, which may lie
            // in the widened margin.
            if (reachable(v, {v.track().center().x, point.y})) return &v;
        } else if (v.visible.contains(point) && reachable(v, point)) {
            return &v;
        }
    }
    return nullptr;
}

const ScrollView* ScrollLayer::keyView() const {
    const std::vector<ScrollView>& views = state_.views();
    for (auto it = views.rbegin(); it != views.rend(); ++it) {
        if (it->visible.w > 0 && it->visible.h > 0 && it->overflows() && reachable(*it, it->visible.center())) {
            return &*it;
        }
    }
    return nullptr;
}

bool ScrollLayer::take(const InputEvent& e) {
    switch (e.kind) {
    case Kind::Wheel: {
        const ScrollView* v = viewAt(e.point, false);
        if (!v) return false;
        // A positive wheel value scrolls toward the top: 1 with a 30-pixel line moves the offset
        // by -90.
        state_.scrollBy(*v->text, -e.value * kWheelLines * v->step());
        return true;
    }
    case Kind::KeyDown: {
        if (e.key != Key::Up && e.key != Key::Down && e.key != Key::PageUp && e.key != Key::PageDown &&
            e.key != Key::Home && e.key != Key::End) {
            return false;
        }
        const ScrollView* v = keyView();
        if (!v) return false;  // the arrows move the focus as usual
        // A page is a line less than the window, so one line stays in sight: 270 for a window of
        // 300 and lines of 30. It is never less than a line.
        const float page = std::max(v->step(), v->window() - v->step());
        switch (e.key) {
        case Key::Up: state_.scrollBy(*v->text, -v->step()); break;
        case Key::Down: state_.scrollBy(*v->text, v->step()); break;
        case Key::PageUp: state_.scrollBy(*v->text, -page); break;
        case Key::PageDown: state_.scrollBy(*v->text, page); break;
        case Key::Home: state_.scrollTo(*v->text, 0); break;
        default: state_.scrollTo(*v->text, v->maxOffset()); break;
        }
        return true;
    }
    case Kind::PadScroll: lean_ = e.value; return true;
    case Kind::PointerDown: {
        // One pointer holds the bar at a time; another pointer's press goes on.
        if (grab_) return e.pointer == grab_->pointer;
        const ScrollView* v = viewAt(e.point, true);
        if (!v) return false;
        const Rect thumb = v->thumb();
        Grab g;
        g.text = v->text;
        g.pointer = e.pointer;
        g.fromY = e.point.y;
        g.fromOffset = v->offset;
        g.onThumb = e.point.y >= thumb.y && e.point.y < thumb.y + thumb.h;
        if (!g.onThumb) {
            // Beside the thumb: a page toward the press.
            const float page = std::max(v->step(), v->window() - v->step());
            state_.scrollBy(*v->text, e.point.y < thumb.y ? -page : page);
        }
        // Kept for a press beside the thumb too, so that pointer's moves and release are used up
        // here.
        grab_ = g;
        return true;
    }
    case Kind::PointerMove: {
        if (!grab_ || e.pointer != grab_->pointer) return false;
        if (!grab_->onThumb) return true;
        for (const ScrollView& v : state_.views()) {
            if (v.text != grab_->text) continue;
            const float span = v.track().h - v.thumb().h;
            // The thumb's free travel stands for the whole offset range: with a track of 300, a
            // thumb of 100 and a largest offset of 600, 10 pixels of drag scroll 30. A thumb that
            // fills its track has no travel to divide by.
            if (span > 0)
                state_.scrollTo(*v.text, grab_->fromOffset + (e.point.y - grab_->fromY) * v.maxOffset() / span);
            break;
        }
        return true;
    }
    case Kind::PointerUp:
        if (!grab_ || e.pointer != grab_->pointer) return false;
        grab_.reset();
        return true;
    default: return false;
    }
}

void ScrollLayer::update(double realSeconds) {
    const ScrollView* v = std::fabs(lean_) > kStickDeadZone ? keyView() : nullptr;
    if (!v) {
        carry_ = 0;
        return;
    }
    // Whole lines at a time, as fast as the lean says.
    carry_ += lean_ * kStickLines * v->step() * static_cast<float>(realSeconds);
    // ScrollState::shown() rounds to a line's start, which would swallow smaller moves, so the
    // rest waits in carry_: 36 pixels at a 30-pixel line scroll one line and leave 6. Truncation
    // treats up and down alike.
    const float lines = std::trunc(carry_ / v->step());
    if (lines != 0) {
        state_.scrollBy(*v->text, lines * v->step());
        carry_ -= lines * v->step();
    }
}

}  // namespace qm::present
