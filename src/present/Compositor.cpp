#include "present/Compositor.h"

#include <algorithm>

namespace qm::present {

namespace {

std::int64_t area(const PixelRect& r) { return static_cast<std::int64_t>(r.w) * r.h; }

bool overlapsAny(const PixelRect& r, const std::vector<PixelRect>& rects) {
    return std::any_of(rects.begin(), rects.end(), [&](const PixelRect& o) { return r.overlaps(o); });
}

// The items that show: on the viewport, and not under a later opaque item that covers
// them entirely. Only big occluders are tried, which keeps this linear in practice.
std::vector<std::size_t> visibleItems(const std::vector<DrawItem>& items, PixelRect viewport) {
    const std::int64_t bigEnough = area(viewport) / 8;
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

}  // namespace

void Compositor::reset() {
    states_.clear();
    base_.clear();
    lastFrame_.clear();
}

bool Compositor::settled(const DrawItem& item) const {
    auto it = states_.find(item.id);
    return it != states_.end() && it->second.stableFrames >= it->second.settleFrames;
}

bool Compositor::baseStillValid(const std::vector<DrawItem>& items, const std::vector<std::size_t>& visible,
                                PixelRect viewport) const {
    if (base_.empty() || !(baseViewport_ == viewport)) return false;
    std::unordered_set<std::uint64_t> members;
    for (const DrawItem& b : base_) members.insert(b.id);
    std::vector<PixelRect> outside;  // earlier items drawn over the base
    std::size_t next = 0;
    for (std::size_t i : visible) {
        const DrawItem& item = items[i];
        if (next < base_.size() && item.id == base_[next].id) {
            if (!item.looksLike(base_[next]) || overlapsAny(item.dst, outside)) return false;
            ++next;
        } else {
            if (members.count(item.id)) return false;  // out of its order
            outside.push_back(item.dst);
        }
    }
    return next == base_.size();
}

std::vector<std::size_t> Compositor::idealBase(const std::vector<DrawItem>& items,
                                               const std::vector<std::size_t>& visible) const {
    std::vector<std::size_t> chosen;
    std::vector<PixelRect> outside;
    for (std::size_t i : visible) {
        if (settled(items[i]) && !overlapsAny(items[i].dst, outside)) {
            chosen.push_back(i);
        } else {
            outside.push_back(items[i].dst);
        }
    }
    return chosen;
}

bool Compositor::worthABase(const std::vector<DrawItem>& items, const std::vector<std::size_t>& chosen,
                            PixelRect viewport) const {
    // The base costs one opaque full-screen copy a frame. Drawn directly, an opaque item
    // costs about its area in copying and a blended one about twice that; the base pays
    // once it saves more than it costs, or many separate draws.
    if (chosen.size() < 2) return false;
    std::int64_t cost = 0;
    for (std::size_t i : chosen) cost += area(items[i].dst.intersect(viewport)) * (items[i].opaque ? 1 : 2);
    return chosen.size() >= 8 || cost * 10 >= area(viewport) * 11;
}

CompositorPlan Compositor::plan(const std::vector<DrawItem>& items, PixelRect viewport) {
    ++frame_;
    CompositorPlan out;

    // How long each item has looked the same, hidden ones included: a panel that closes
    // uncovers items that are already settled.
    for (const DrawItem& item : items) {
        auto [it, added] = states_.try_emplace(item.id);
        ItemState& st = it->second;
        if (!added && st.seenFrame + 1 == frame_ && st.last.looksLike(item)) {
            ++st.stableFrames;
        } else if (!added) {
            st.stableFrames = 0;
            if (st.inBase) st.settleFrames = std::min(st.settleFrames * 2, kMaxSettleFrames);
        }
        st.last = item;
        st.seenFrame = frame_;
    }
    for (auto it = states_.begin(); it != states_.end();) {
        it = it->second.seenFrame == frame_ ? std::next(it) : states_.erase(it);
    }

    const std::vector<std::size_t> visible = visibleItems(items, viewport);
    const bool valid = baseStillValid(items, visible, viewport);

    const bool sameAsLast = viewport == lastViewport_ && visible.size() == lastFrame_.size() &&
                            std::equal(visible.begin(), visible.end(), lastFrame_.begin(),
                                       [&](std::size_t i, const DrawItem& last) { return items[i].looksLike(last); });

    std::vector<std::size_t> chosen;
    if (valid) {
        std::vector<std::size_t> ideal = idealBase(items, visible);
        // The ideal base holds the valid one; take it when the gain is worth a compose.
        std::int64_t gained = 0;
        std::size_t gainedItems = 0;
        std::unordered_set<std::uint64_t> members;
        for (const DrawItem& b : base_) members.insert(b.id);
        for (std::size_t i : ideal) {
            if (!members.count(items[i].id)) {
                gained += area(items[i].dst.intersect(viewport));
                ++gainedItems;
            }
        }
        const bool worth = gainedItems >= 4 || gained * 10 >= area(viewport);
        if (worth && frame_ - lastRebuild_ >= kUpgradeCooldownFrames) {
            chosen = std::move(ideal);
            out.rebuild = true;
        }
    } else {
        chosen = idealBase(items, visible);
        if (worthABase(items, chosen, viewport)) {
            out.rebuild = true;
        } else {
            chosen.clear();
        }
    }

    if (out.rebuild) {
        base_.clear();
        for (std::size_t i : chosen) base_.push_back(items[i]);
        baseViewport_ = viewport;
        lastRebuild_ = frame_;
    } else if (!valid) {
        base_.clear();
    }

    for (auto& [id, st] : states_) st.inBase = false;
    std::unordered_set<std::uint64_t> members;
    for (const DrawItem& b : base_) {
        members.insert(b.id);
        states_[b.id].inBase = true;
    }
    out.useBase = !base_.empty();
    for (std::size_t i : visible) {
        if (out.useBase && members.count(items[i].id)) {
            if (out.rebuild) out.base.push_back(i);
        } else {
            out.direct.push_back(i);
        }
    }
    out.unchanged = sameAsLast && !out.rebuild;

    lastFrame_.clear();
    for (std::size_t i : visible) lastFrame_.push_back(items[i]);
    lastViewport_ = viewport;
    return out;
}

}  // namespace qm::present
