// The compositor's plans: what settles into the base layer, what stays drawn over it,
// when the base is composed again, and what is not drawn at all.
#include <gtest/gtest.h>

#include <algorithm>

#include "present/Compositor.h"

namespace qm::present {
namespace {

constexpr PixelRect kViewport{0, 0, 1280, 720};

DrawItem item(std::uint64_t id, PixelRect dst, bool opaque = false, std::uint64_t raster = 0) {
    DrawItem d;
    d.id = id;
    d.raster = raster ? raster : id;
    d.src = {0, 0, dst.w, dst.h};
    d.dst = dst;
    d.opaque = opaque;
    return d;
}

// A full-screen background, two panels and a small label over the first panel.
std::vector<DrawItem> scene() {
    return {item(1, kViewport, true), item(2, {100, 100, 400, 300}), item(3, {700, 100, 400, 300}),
            item(4, {120, 120, 100, 40})};
}

bool contains(const std::vector<std::size_t>& v, std::size_t i) { return std::find(v.begin(), v.end(), i) != v.end(); }

// The base is composed again this frame, in whole or in part.
bool composes(const CompositorPlan& plan) { return plan.rebuild || !plan.baseDirty.empty(); }

CompositorPlan settle(Compositor& c, const std::vector<DrawItem>& items) {
    CompositorPlan plan;
    for (int i = 0; i <= Compositor::kInitialSettleFrames + 1; ++i) plan = c.plan(items, kViewport);
    return plan;
}

TEST(Compositor, aStillSceneSettlesIntoOneBaseAndIsThenNotDrawnAgain) {
    Compositor c;
    const auto items = scene();
    const CompositorPlan first = c.plan(items, kViewport);
    EXPECT_FALSE(first.useBase);
    EXPECT_EQ(first.direct.size(), items.size());

    bool composed = false;
    CompositorPlan plan;
    for (int i = 0; i < Compositor::kInitialSettleFrames + 2; ++i) {
        plan = c.plan(items, kViewport);
        composed |= plan.rebuild;
    }
    EXPECT_TRUE(composed);
    EXPECT_TRUE(plan.useBase);
    EXPECT_TRUE(plan.direct.empty());
    EXPECT_TRUE(plan.unchanged);
    EXPECT_FALSE(plan.rebuild);
}

TEST(Compositor, aMovingItemStaysOutAndSoDoesWhatLiesOverIt) {
    Compositor c;
    auto items = scene();
    CompositorPlan plan;
    for (int i = 0; i < 40; ++i) {
        items[1].dst.x = 100 + i;  // panel 2 slides; the label over it must be drawn after it
        plan = c.plan(items, kViewport);
    }
    ASSERT_TRUE(plan.useBase);
    EXPECT_TRUE(contains(plan.direct, 1));
    EXPECT_TRUE(contains(plan.direct, 3)) << "the label would end up under the moving panel";
    EXPECT_FALSE(contains(plan.direct, 0));
    EXPECT_FALSE(contains(plan.direct, 2));
    EXPECT_FALSE(plan.unchanged);
}

TEST(Compositor, aChangeToAnItemInTheBaseComposesItAgainAtOnce) {
    Compositor c;
    auto items = scene();
    settle(c, items);
    items[2].raster = 99;  // a new picture in panel 3
    const CompositorPlan plan = c.plan(items, kViewport);
    EXPECT_TRUE(composes(plan));
    EXPECT_FALSE(contains(plan.base, 2));
    EXPECT_TRUE(contains(plan.direct, 2));
}

TEST(Compositor, anItemThatKeepsChangingStaysOutLongerEachTime) {
    Compositor c;
    auto items = scene();
    int rebuilds = 0;
    // The label changes every second, like a clock, for a minute.
    for (int frame = 0; frame < 3600; ++frame) {
        if (frame % 60 == 0) items[3].raster = 1000 + static_cast<std::uint64_t>(frame);
        rebuilds += composes(c.plan(items, kViewport));
    }
    EXPECT_LE(rebuilds, 6);
}

TEST(Compositor, whatALaterOpaqueItemCoversIsNotDrawn) {
    Compositor c;
    std::vector<DrawItem> items = scene();
    items.push_back(item(5, kViewport, true));  // an opaque full-screen panel on top
    const CompositorPlan plan = c.plan(items, kViewport);
    EXPECT_EQ(plan.direct, std::vector<std::size_t>{4});
}

TEST(Compositor, aHiddenItemThatWasInTheBaseComposesItAgain) {
    Compositor c;
    auto items = scene();
    settle(c, items);
    items.erase(items.begin() + 2);
    const CompositorPlan plan = c.plan(items, kViewport);
    EXPECT_FALSE(plan.unchanged);
    EXPECT_TRUE(composes(plan));
    EXPECT_EQ(plan.base.size(), items.size());
}

TEST(Compositor, aNewViewportStartsAfresh) {
    Compositor c;
    const auto items = scene();
    settle(c, items);
    const CompositorPlan plan = c.plan(items, {0, 0, 1920, 1080});
    EXPECT_FALSE(plan.unchanged);
    EXPECT_TRUE(!plan.useBase || plan.rebuild) << "the old base was made for another size";
}

// An office wider than the screen, in the world: its background and a door, with a clock
// fixed on the screen over them.
std::vector<DrawItem> office(PixelPoint pan) {
    auto world = [&](std::uint64_t id, PixelRect at, bool opaque) {
        DrawItem d = item(id, at.moved(pan.x, pan.y), opaque);
        d.world = true;
        return d;
    };
    return {world(1, {-200, 0, 1680, 720}, true), world(2, {100, 80, 200, 500}, false), item(3, {1100, 20, 150, 50})};
}

TEST(Compositor, aPanOverASettledWorldKeepsItsPanoramaAndCopiesASliceOfIt) {
    Compositor c;
    CompositorPlan plan;
    for (int i = 0; i < Compositor::kInitialSettleFrames + 2; ++i) plan = c.plan(office({0, 0}), kViewport, {0, 0});
    ASSERT_TRUE(plan.useBase);
    EXPECT_EQ(plan.baseRect, (PixelRect{-200, 0, 1680, 720})) << "the canvas holds the whole width";
    for (int x = 1; x <= 60; ++x) {
        plan = c.plan(office({x * 3, 0}), kViewport, {x * 3, 0});
        EXPECT_FALSE(plan.rebuild || !plan.baseDirty.empty()) << "panned by " << x * 3;
        EXPECT_TRUE(plan.full);
        EXPECT_EQ(plan.baseRect.x, -200 + x * 3);
        EXPECT_EQ(plan.direct, std::vector<std::size_t>{2}) << "only the clock is drawn over it";
    }
}

TEST(Compositor, aFrameWhereOneSmallThingChangedIsDrawnOnlyThere) {
    Compositor c;
    auto items = scene();
    settle(c, items);
    const PixelRect was = items[3].dst;
    items[3].raster = 77;  // the label's text changes
    items[3].dst.w = 120;
    const CompositorPlan plan = c.plan(items, kViewport);
    ASSERT_FALSE(plan.full);
    ASSERT_EQ(plan.damage.size(), 1u);
    EXPECT_EQ(plan.damage[0], was.unite(items[3].dst));
    // A change that covers most of the screen is drawn whole.
    items[0].raster = 78;
    EXPECT_TRUE(c.plan(items, kViewport).full);
}

}  // namespace
}  // namespace qm::present
