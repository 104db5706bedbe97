// Decides, frame by frame, which items are flattened into one cached base layer, which
// are drawn over it, and where the frame differs from the last one, so that a software
// frame blends only what moves and redraws only what changed.
//
// An item joins the base once it has looked the same for a while (longer each time a
// change threw it out, so a clock that ticks every second stays out for good) and only
// if no earlier item outside the base overlaps it: the base is drawn first, so nothing
// it holds may need to sit over something drawn later. Items of the world are kept in the
// base by their place in the world, so a base of them is a panorama: a frame that pans is
// one copy of a slice of it. A change to the base composes again only the rectangles of
// the items that came or went. Items hidden under a later opaque item are not drawn at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "present/DrawItem.h"

namespace qm::present {

struct CompositorPlan {
    bool unchanged = false;  // nothing to draw or compose: the frame looks exactly like the last one
    // Where the frame is drawn: the whole viewport, or only the `damage` rectangles (viewport
    // pixels), outside which it looks exactly like the last frame. A sink that does not keep
    // its last frame draws everything either way.
    bool full = true;
    std::vector<PixelRect> damage;

    // The base layer: a canvas of baseRect.w x baseRect.h pixels holding the settled items,
    // lying at baseRect in the viewport this frame (it may reach past the viewport: the
    // width a camera pans over). An item of the base is drawn into it at its dst moved by
    // -baseRect.x, -baseRect.y; what no item covers is black.
    bool useBase = false;
    bool rebuild = false;              // compose the whole canvas from `base`
    std::vector<PixelRect> baseDirty;  // or compose only these canvas rectangles again from `base`
    std::vector<std::size_t> base;     // indexes of the base's items in drawing order, given for either
    PixelRect baseRect;
    std::vector<std::size_t> direct;  // indexes of the items drawn over the base, in order
};

class Compositor {
public:
    static constexpr int kInitialSettleFrames = 12;
    static constexpr int kMaxSettleFrames = 960;
    static constexpr int kUpgradeCooldownFrames = 30;

    // `viewport` is the frame's size; world items are at their place in the world plus `pan`.
    CompositorPlan plan(const std::vector<DrawItem>& items, PixelRect viewport, PixelPoint pan = {});
    // Forgets everything: a new scene or a new output size.
    void reset();
    // The base and the last frame can no longer be trusted (a texture or the output was
    // lost): compose the base again and draw the next frame in full.
    void invalidateBase();
    // The next frame is drawn in full (the output was uncovered), the base kept.
    void redrawAll() { drawnOnce_ = false; }

private:
    struct ItemState {
        DrawItem last;  // as placed in the world (world items) or the viewport
        int stableFrames = 0;
        int settleFrames = kInitialSettleFrames;
        bool inBase = false;
        std::uint64_t seenFrame = 0;
    };
    struct Member {
        std::uint64_t id = 0;
        DrawItem look;  // as placed: a world item's dst without the pan
    };
    // One pass over the frame's items deciding the base: who stays, who leaves, who joins.
    struct Pass {
        std::vector<std::size_t> members;  // item indexes, in drawing order
        std::vector<DrawItem> changed;     // members gone or come, as placed
        std::size_t joined = 0;
        long long joinedArea = 0;
        bool pinned = false;  // holds a screen item: valid only at the pan it was made at
    };

    bool settled(const DrawItem& item) const;
    Pass decide(const std::vector<DrawItem>& items, const std::vector<char>& visible, PixelPoint pan, bool keepOld,
                bool allowJoin) const;
    bool worthABase(const std::vector<DrawItem>& items, const std::vector<std::size_t>& chosen,
                    PixelRect viewport) const;
    void damage(const std::vector<DrawItem>& items, const std::vector<std::size_t>& visible, PixelRect viewport,
                PixelPoint pan, CompositorPlan& out) const;

    std::unordered_map<std::uint64_t, ItemState> states_;
    std::vector<Member> members_;  // what the base holds, in order
    PixelRect canvas_;             // the canvas, placed: in the world, or in the viewport when pinned
    bool pinned_ = false;
    PixelPoint basePan_;
    PixelRect baseViewport_;
    std::vector<DrawItem> lastFrame_;  // the visible items of the last frame drawn, as drawn
    PixelPoint lastPan_;
    PixelRect lastViewport_;
    bool drawnOnce_ = false;
    std::uint64_t frame_ = 0;
    std::uint64_t lastCompose_ = 0;
};

}  // namespace qm::present
