#include "present/Placement.h"

#include <algorithm>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace qm::present {

namespace {

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A control, not a panel that merely stops taps from reaching what lies under it.
bool isControl(const SceneObject& o) {
    return o.button() || o.toggle() || o.slider() || o.dropdown() || static_cast<bool>(o.onTap);
}

}  // namespace

Rect clearOfControls(const Engine& engine, Rect preferred) {
    std::vector<Rect> controls;
    for (const SceneObject* o : engine.drawOrder()) {
        if (!isControl(*o)) continue;
        const Rect r = o->screenRect();
        if (r.w > 0 && r.h > 0) controls.push_back(r);
    }
    auto firstHit = [&](const Rect& box) -> const Rect* {
        for (const Rect& c : controls) {
            if (overlaps(box, c)) return &c;
        }
        return nullptr;
    };
    // Each step moves past the control in the way, so it ends after as many steps as there
    // are controls at most.
    for (const int direction : {-1, 1}) {
        Rect box = preferred;
        for (std::size_t step = 0; step <= controls.size(); ++step) {
            const Rect* hit = firstHit(box);
            if (!hit) return box;
            box.y = direction < 0 ? hit->y - kPlacementGap - box.h : hit->y + hit->h + kPlacementGap;
            if (box.y < 0 || box.y + box.h > kLogicalHeight) break;
        }
    }
    return preferred;
}

}  // namespace qm::present
