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
    EXPECT_TRUE(plan.rebuild);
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
        rebuilds += c.plan(items, kViewport).rebuild;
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
    EXPECT_TRUE(plan.rebuild);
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

}  // namespace
}  // namespace qm::present
