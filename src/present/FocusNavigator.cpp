/*
 * Keeps a focus by comparing it with a list of eligible controls that is rebuilt from the scene
 * tree for each query. The walk starts at the engine's root and gathers objects that are active,
 * usable, on the screen and uncovered at their centre; a move then sorts them into reading order
 * and picks a neighbour. The navigator holds just a raw pointer between calls, and looks it up by
 * address in the fresh list before it reads anything through it.
 */
#include "present/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm::present {

namespace {

bool takesControl(const SceneObject& o) { return o.takesTaps() || isWidget(o); }

// When there is a button, its interactable flag alone decides, even if the object also has a tap
// handler or is a widget.
bool isFocusable(const SceneObject& o) {
    if (!o.activeInHierarchy()) return false;
    if (const Button* b = o.button()) return b->interactable;
    return static_cast<bool>(o.onTap) || isWidget(o);
}

void collect(const Engine& engine, SceneObject& o, std::vector<SceneObject*>& out) {
    // An inactive object ends the walk here, so its children are not visited.
    if (!o.activeInHierarchy()) return;
    if (isFocusable(o)) {
        const Rect r = o.screenRect();
        const Vec2 c = r.center();
        // The upper bounds are exclusive: a centre at exactly kLogicalWidth counts as off the
        // screen.
        const bool onScreen = c.x >= 0 && c.y >= 0 && c.x < kLogicalWidth && c.y < kLogicalHeight;
        if (r.w > 0 && r.h > 0 && onScreen && reachableAtCentre(engine, o)) out.push_back(&o);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collect(engine, o.childAt(i), out);
}

// Rows first (centres within a row's tolerance count as one row), then left to right.
bool readsBefore(const SceneObject* a, const SceneObject* b) {
    const Vec2 ca = a->screenRect().center(), cb = b->screenRect().center();
    if (std::fabs(ca.y - cb.y) > 24) return ca.y < cb.y;
    return ca.x < cb.x;
}

}  // namespace

bool isWidget(const SceneObject& object) { return object.dropdown() || object.toggle() || object.slider(); }

SceneObject* controlAt(const Engine& engine, Vec2 point) {
    // Topmost first, in the engine's drawing order (layers included), as its taps go.
    const std::vector<SceneObject*> order = engine.drawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (takesControl(**it) && (*it)->screenRect().contains(point)) return *it;
    }
    return nullptr;
}

bool reachableAtCentre(const Engine& engine, const SceneObject& object) {
    const Vec2 c = object.screenRect().center();
    // An object that takes taps is checked against the engine's own answer, since that is where
    // its tap would go. A bare widget needs controlAt, because hitTest passes over it.
    if (object.takesTaps()) return engine.hitTest(c) == &object;
    return controlAt(engine, c) == &object;
}

std::vector<SceneObject*> focusCandidates(const Engine& engine) {
    std::vector<SceneObject*> out;
    if (engine.root()) collect(engine, *engine.root(), out);
    return out;
}

SceneObject* FocusNavigator::current(const Engine& engine) {
    if (!focused_) return nullptr;
    const auto all = focusCandidates(engine);
    if (std::find(all.begin(), all.end(), focused_) == all.end()) focused_ = nullptr;
    return focused_;
}

void FocusNavigator::move(const Engine& engine, FocusMove move) {
    std::vector<SceneObject*> all = focusCandidates(engine);
    if (all.empty()) {
        focused_ = nullptr;
        return;
    }
    std::stable_sort(all.begin(), all.end(), readsBefore);
    auto at = std::find(all.begin(), all.end(), focused_);
    if (at == all.end()) {
        // With no valid focus to start from, Previous enters at the end of the reading order and
        // the other moves at its start.
        focused_ = move == FocusMove::Previous ? all.back() : all.front();
        return;
    }
    if (move == FocusMove::Next || move == FocusMove::Previous) {
        const auto n = static_cast<std::ptrdiff_t>(all.size());
        const std::ptrdiff_t i = at - all.begin();
        // Adding n - 1 steps back without going negative: with four controls, Previous from 0
        // gives 3 % 4 = 3, and Next from 3 gives 4 % 4 = 0.
        focused_ = all[static_cast<std::size_t>((i + (move == FocusMove::Next ? 1 : n - 1)) % n)];
        return;
    }
    // The nearest control in that direction, straying sideways counting double.
    const Vec2 from = focused_->screenRect().center();
    SceneObject* best = nullptr;
    float bestCost = std::numeric_limits<float>::max();
    for (SceneObject* o : all) {
        if (o == focused_) continue;
        const Vec2 to = o->screenRect().center();
        const float dx = to.x - from.x, dy = to.y - from.y;
        float along = 0, aside = 0;
        switch (move) {
        case FocusMove::Right:
            along = dx;
            aside = dy;
            break;
        case FocusMove::Left:
            along = -dx;
            aside = dy;
            break;
        case FocusMove::Down:
            along = dy;
            aside = dx;
            break;
        case FocusMove::Up:
            along = -dy;
            aside = dx;
            break;
        default: break;
        }
        // Drops controls that lie behind or level with the focused one.
        if (along <= 1) continue;
        // A control 100 along and 60 aside costs 220, so it loses to one 200 straight ahead. On
        // equal costs the earlier in reading order stays.
        const float cost = along + 2 * std::fabs(aside);
        if (cost < bestCost) {
            bestCost = cost;
            best = o;
        }
    }
    // With nothing in that direction the focus stays put; directional moves do not wrap.
    if (best) focused_ = best;
}

}  // namespace qm::present
