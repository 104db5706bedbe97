// Decides, frame by frame, which items are flattened into one cached base layer and
// which are drawn over it, so that a software frame blends only what moves.
//
// An item joins the base once it has looked the same for a while (longer each time a
// change threw it out, so a clock that ticks every second stays out for good) and only
// if no earlier item outside the base overlaps it: the base is drawn first, so nothing
// it holds may need to sit over something drawn later. Items hidden under a later opaque
// item are not drawn at all. The plan says when the base must be composed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "present/DrawItem.h"

namespace qm::present {

struct CompositorPlan {
    bool unchanged = false;  // the frame looks exactly like the last one planned
    bool useBase = false;
    bool rebuild = false;             // compose the base from `base` before drawing
    std::vector<std::size_t> base;    // indexes of the items in the base, in drawing order
    std::vector<std::size_t> direct;  // indexes of the items drawn over the base, in order
};

class Compositor {
public:
    static constexpr int kInitialSettleFrames = 12;
    static constexpr int kMaxSettleFrames = 960;
    static constexpr int kUpgradeCooldownFrames = 30;

    // `viewport` is the size the base layer would have.
    CompositorPlan plan(const std::vector<DrawItem>& items, PixelRect viewport);
    // Forgets everything: a new scene or a new output size.
    void reset();
    // The base can no longer be trusted (its texture was lost); compose it again.
    void invalidateBase() { base_.clear(); }

private:
    struct ItemState {
        DrawItem last;
        int stableFrames = 0;
        int settleFrames = kInitialSettleFrames;
        bool inBase = false;
        std::uint64_t seenFrame = 0;
    };

    bool settled(const DrawItem& item) const;
    bool baseStillValid(const std::vector<DrawItem>& items, const std::vector<std::size_t>& visible,
                        PixelRect viewport) const;
    std::vector<std::size_t> idealBase(const std::vector<DrawItem>& items,
                                       const std::vector<std::size_t>& visible) const;
    bool worthABase(const std::vector<DrawItem>& items, const std::vector<std::size_t>& chosen,
                    PixelRect viewport) const;

    std::unordered_map<std::uint64_t, ItemState> states_;
    std::vector<DrawItem> base_;  // what the base layer holds, in order
    PixelRect baseViewport_;
    std::vector<DrawItem> lastFrame_;  // the visible items of the last plan
    PixelRect lastViewport_;
    std::uint64_t frame_ = 0;
    std::uint64_t lastRebuild_ = 0;
};

}  // namespace qm::present
