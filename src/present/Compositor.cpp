#include "present/Compositor.h"

#include <algorithm>

namespace qm::present {

namespace {

// Damage over this share of the viewport is drawn as a whole frame.
constexpr long long kFullDamageTenths = 5;
// Rectangles of the base composed again over this share of its canvas compose all of it.
constexpr long long kFullComposeTenths = 6;
// More damage rectangles than this are drawn as the one that holds them all.
constexpr std::size_t kMaxRects = 8;

long long area(const PixelRect& r) { return r.area(); }

bool overlapsAny(const PixelRect& r, const std::vector<PixelRect>& rects) {
    return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& o) { return r.overlaps(o); });
}

// Where an item lies without the camera's pan: a world item by its place in the world.
DrawItem placed(const DrawItem& item, PixelPoint pan) {
    DrawItem p = item;
    if (p.world) p.dst = p.dst.moved(-pan.x, -pan.y);
    return p;
}

// The items that show: on the viewport, and not under a later opaque item that covers
// them entirely. Only big occluders are tried, which keeps this linear in practice.
std::vector<std::size_t> visibleItems(const std::vector<DrawItem>& items, PixelRect viewport) {
    const long long bigEnough = area(viewport) / 8;
    std::vector<std::size_t> occluders;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].opaque && area(items[i].dst) >= bigEnough) occluders.push_back(i);
    }
    std::vector<std::size_t> out;
    out.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const PixelRect onScreen = items[i].dst.intersect(viewport);
        if (onScreen.empty()) continue;
        const bool covered = std::any_of(occluders.begin(), occluders.end(),
                                         [&](std::size_t j) { return j > i && items[j].dst.contains(onScreen); });
        if (!covered) out.push_back(i);
    }
    return out;
}

// Joins rectangles that overlap or nearly so, and past kMaxRects keeps only their hull.
void merge(std::vector<PixelRect>& rects) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    bool joined = true;
    while (joined && rects.size() > 1) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                const PixelRect hull = rects[i].unite(rects[j]);
                // Worth one rectangle when it costs little more than the two.
                if (rects[i].overlaps(rects[j]) || area(hull) * 4 <= (area(rects[i]) + area(rects[j])) * 5) {
                    rects[i] = hull;
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    if (rects.size() > kMaxRects) {
        PixelRect hull;
        for (const PixelRect& r : rects) hull = hull.unite(r);
        rects.assign(1, hull);
    }
}

long long totalArea(const std::vector<PixelRect>& rects) {
    long long a = 0;
    for (const PixelRect& r : rects) a += area(r);
    return a;
}

}  // namespace

void Compositor::reset() {
    states_.clear();
    members_.clear();
    lastFrame_.clear();
    drawnOnce_ = false;
}

void Compositor::invalidateBase() {
    members_.clear();
    drawnOnce_ = false;
}

bool Compositor::settled(const DrawItem& item) const {
    auto it = states_.find(item.id);
    return it != states_.end() && it->second.stableFrames >= it->second.settleFrames;
}

Compositor::Pass Compositor::decide(const std::vector<DrawItem>& items, const std::vector<char>& visible,
                                    PixelPoint pan, bool keepOld, bool allowJoin) const {
    Pass out;
    std::unordered_map<std::uint64_t, std::size_t> memberAt;
    if (keepOld) {
        for (std::size_t m = 0; m < members_.size(); ++m) memberAt.emplace(members_[m].id, m);
    }
    std::vector<char> used(keepOld ? members_.size() : 0, 0);
    std::vector<PixelRect> outside;  // items drawn over the base so far, as drawn
    std::size_t nextMember = 0;      // members stay in their order
    // While the world shows, only its items join: a base holding a screen item would have
    // to be composed again at every pan, while the few screen items over a panning world
    // cost little to draw.
    bool worldShown = false;
    for (std::size_t i = 0; i < items.size() && !worldShown; ++i) worldShown = visible[i] && items[i].world;
    auto leave = [&](std::size_t m) {
        used[m] = 1;
        out.changed.push_back(members_[m].look);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const DrawItem look = placed(item, pan);
        auto found = memberAt.find(item.id);
        const bool member = found != memberAt.end();
        const bool same = member && found->second >= nextMember && look.looksLike(members_[found->second].look);
        if (!visible[i]) {
            // Not drawn this frame: a member that looks the same stays for when it shows again.
            if (same) {
                used[found->second] = 1;
                nextMember = found->second + 1;
                out.members.push_back(i);
            } else if (member && !used[found->second]) {
                leave(found->second);
            }
            continue;
        }
        const bool blocked = overlapsAny(item.dst, outside);
        if (same && !blocked) {
            used[found->second] = 1;
            nextMember = found->second + 1;
            out.members.push_back(i);
            continue;
        }
        if (member && !used[found->second]) leave(found->second);
        if (allowJoin && !blocked && settled(item) && (item.world || !worldShown)) {
            out.members.push_back(i);
            out.changed.push_back(look);
            ++out.joined;
            out.joinedArea += area(item.dst);
        } else {
            outside.push_back(item.dst);
        }
    }
    for (std::size_t m = 0; m < used.size(); ++m) {
        if (!used[m]) out.changed.push_back(members_[m].look);
    }
    for (std::size_t i : out.members) out.pinned |= !items[i].world;
    return out;
}

bool Compositor::worthABase(const std::vector<DrawItem>& items, const std::vector<std::size_t>& chosen,
                            PixelRect viewport) const {
    // The base costs one opaque copy of what it covers in a frame drawn in full. Drawn
    // directly, an opaque item costs about its area in copying and a blended one about
    // twice that; the base pays once it saves more than it costs, or many separate draws.
    if (chosen.size() < 2) return false;
    long long cost = 0;
    for (std::size_t i : chosen) cost += area(items[i].dst.intersect(viewport)) * (items[i].opaque ? 1 : 2);
    return chosen.size() >= 8 || cost * 10 >= area(viewport) * 11;
}

void Compositor::damage(const std::vector<DrawItem>& items, const std::vector<std::size_t>& visible, PixelRect viewport,
                        PixelPoint pan, CompositorPlan& out) const {
    out.full = true;
    out.damage.clear();
    if (!drawnOnce_ || !(viewport == lastViewport_)) return;
    if (!(pan == lastPan_)) {
        // The whole world moved: everything of it on the screen is somewhere else.
        auto world = [](const DrawItem& d) { return d.world; };
        const bool worldNow =
            std::any_of(visible.begin(), visible.end(), [&](std::size_t i) { return items[i].world; });
        if (worldNow || std::any_of(lastFrame_.begin(), lastFrame_.end(), world)) return;
    }
    std::unordered_map<std::uint64_t, std::size_t> lastAt;
    for (std::size_t j = 0; j < lastFrame_.size(); ++j) lastAt.emplace(lastFrame_[j].id, j);
    std::vector<char> seen(lastFrame_.size(), 0);
    std::vector<PixelRect> rects;
    std::size_t next = 0;
    for (std::size_t i : visible) {
        const DrawItem& item = items[i];
        auto found = lastAt.find(item.id);
        if (found == lastAt.end()) {
            rects.push_back(item.dst);
            continue;
        }
        if (found->second < next) return;  // drawn in another order: everything
        next = found->second + 1;
        seen[found->second] = 1;
        const DrawItem& was = lastFrame_[found->second];
        if (!item.looksLike(was)) {
            rects.push_back(item.dst);
            rects.push_back(was.dst);
        }
    }
    for (std::size_t j = 0; j < lastFrame_.size(); ++j) {
        if (!seen[j]) rects.push_back(lastFrame_[j].dst);
    }
    for (PixelRect& r : rects) r = r.intersect(viewport);
    merge(rects);
    if (totalArea(rects) * 10 >= area(viewport) * kFullDamageTenths) return;
    out.full = false;
    out.damage = std::move(rects);
}

CompositorPlan Compositor::plan(const std::vector<DrawItem>& items, PixelRect viewport, PixelPoint pan) {
    ++frame_;
    CompositorPlan out;

    // How long each item has looked the same where it lies, hidden ones included: a panel
    // that closes uncovers items that are already settled.
    for (const DrawItem& item : items) {
        auto [it, added] = states_.try_emplace(item.id);
        ItemState& st = it->second;
        const DrawItem look = placed(item, pan);
        if (!added && st.seenFrame + 1 == frame_ && st.last.looksLike(look)) {
            ++st.stableFrames;
        } else if (!added) {
            st.stableFrames = 0;
            if (st.inBase) st.settleFrames = std::min(st.settleFrames * 2, kMaxSettleFrames);
        }
        st.last = look;
        st.seenFrame = frame_;
    }
    for (auto it = states_.begin(); it != states_.end();) {
        it = it->second.seenFrame == frame_ ? std::next(it) : states_.erase(it);
    }

    const std::vector<std::size_t> visibleList = visibleItems(items, viewport);
    std::vector<char> visible(items.size(), 0);
    for (std::size_t i : visibleList) visible[i] = 1;

    // The canvas a set of members needs: the viewport when it holds a screen item, else
    // the members' place in the world within half a viewport around the view.
    const PixelRect view = viewport.moved(-pan.x, -pan.y);
    const PixelRect limit{view.x - viewport.w / 2, view.y - viewport.h / 2, viewport.w * 2, viewport.h * 2};
    auto fits = [&](const Pass& p) {
        if (p.pinned) return pinned_ && pan == basePan_;
        if (pinned_) return false;
        return std::all_of(p.members.begin(), p.members.end(), [&](std::size_t i) {
            const PixelRect r = placed(items[i], pan).dst.intersect(limit);
            return r.empty() || canvas_.contains(r);
        });
    };

    Pass pass;
    bool rebuild = false;
    const bool haveBase = !members_.empty() && baseViewport_ == viewport;
    if (haveBase) {
        pass = decide(items, visible, pan, true, true);
        const bool worth = pass.joined >= 4 || pass.joinedArea * 10 >= area(viewport);
        if (pass.joined > 0 && !(worth && frame_ - lastCompose_ >= kUpgradeCooldownFrames)) {
            pass = decide(items, visible, pan, true, false);
        }
        rebuild = !pass.members.empty() && !fits(pass);
    }
    if (!haveBase || rebuild) {
        pass = decide(items, visible, pan, false, true);
        if (!worthABase(items, pass.members, viewport)) pass = Pass{};
        rebuild = !pass.members.empty();
    }

    // The canvas, and what of it is composed again.
    std::vector<PixelRect> dirty;
    if (rebuild) {
        pinned_ = pass.pinned;
        basePan_ = pan;
        if (pinned_) {
            canvas_ = viewport;
        } else {
            PixelRect hull;
            for (std::size_t i : pass.members) hull = hull.unite(placed(items[i], pan).dst.intersect(limit));
            canvas_ = hull;
        }
        baseViewport_ = viewport;
    } else if (!pass.members.empty()) {
        for (const DrawItem& look : pass.changed) {
            // A pinned canvas lies on the viewport as it was at the pan it was made at.
            const PixelRect onCanvas = pinned_ ? (look.world ? look.dst.moved(basePan_.x, basePan_.y) : look.dst)
                                               : look.dst.moved(-canvas_.x, -canvas_.y);
            dirty.push_back(onCanvas.intersect({0, 0, canvas_.w, canvas_.h}));
        }
        merge(dirty);
        if (totalArea(dirty) * 10 >= area(canvas_) * kFullComposeTenths) {
            rebuild = true;
            dirty.clear();
        }
    }
    out.useBase = !pass.members.empty();
    if (out.useBase) out.baseRect = pinned_ ? PixelRect{0, 0, viewport.w, viewport.h} : canvas_.moved(pan.x, pan.y);
    std::vector<char> inBase(items.size(), 0);
    for (std::size_t i : pass.members) inBase[i] = 1;
    for (std::size_t i : visibleList) {
        if (!inBase[i]) out.direct.push_back(i);
    }
    damage(items, visibleList, viewport, pan, out);
    const bool composing = out.useBase && (rebuild || !dirty.empty());
    out.unchanged = !out.full && out.damage.empty() && !composing;
    if (out.unchanged) return out;

    // The decision holds: the base is what the pass says.
    std::vector<Member> members;
    members.reserve(pass.members.size());
    for (std::size_t i : pass.members) members.push_back({items[i].id, placed(items[i], pan)});
    members_ = std::move(members);
    for (auto& [id, st] : states_) st.inBase = false;
    for (const Member& m : members_) states_[m.id].inBase = true;
    if (composing) lastCompose_ = frame_;
    if (out.useBase) {
        out.rebuild = rebuild;
        out.baseDirty = std::move(dirty);
        if (out.rebuild || !out.baseDirty.empty()) out.base = pass.members;
    }

    lastFrame_.clear();
    for (std::size_t i : visibleList) lastFrame_.push_back(items[i]);
    lastPan_ = pan;
    lastViewport_ = viewport;
    drawnOnce_ = true;
    return out;
}

}  // namespace qm::present
