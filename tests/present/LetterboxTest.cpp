// The letterbox: the logical screen scaled to fit any window, centred, bars on the free
// sides, and window points mapped back onto logical points.
#include <gtest/gtest.h>

#include "present/Letterbox.h"

namespace qm::present {
namespace {

struct FitCase {
    int width, height;
    PixelRect viewport;
    // A window point and the logical point it shows.
    Vec2 window, logical;
};

const FitCase kCases[] = {
    {1280, 720, {0, 0, 1280, 720}, {640, 360}, {960, 540}},
    {1920, 1080, {0, 0, 1920, 1080}, {10, 20}, {10, 20}},
    {3840, 2160, {0, 0, 3840, 2160}, {3840, 2160}, {1920, 1080}},
    {1000, 1000, {0, 218, 1000, 563}, {500, 218}, {960, 0}},   // bars above and below
    {2560, 1080, {320, 0, 1920, 1080}, {320, 540}, {0, 540}},  // bars left and right
    {800, 600, {0, 75, 800, 450}, {400, 300}, {960, 540}},
    {1280, 720, {0, 0, 1280, 720}, {0, 0}, {0, 0}},
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(LetterboxFit, mapsWindowPointsOntoTheLogicalScreen) {
    const FitCase& c = GetParam();
    const Letterbox box = Letterbox::fit(c.width, c.height);
    EXPECT_EQ(box.viewport(), c.viewport);
    const Vec2 logical = box.toLogical(c.window.x, c.window.y);
    EXPECT_NEAR(logical.x, c.logical.x, 1.0f);
    EXPECT_NEAR(logical.y, c.logical.y, 1.0f);
    // And back again.
    const Vec2 window = box.toWindow(logical);
    EXPECT_NEAR(window.x, c.window.x, 0.01f);
    EXPECT_NEAR(window.y, c.window.y, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LetterboxFit, ::testing::ValuesIn(kCases), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) + "_" +
           std::to_string(info.index);
});

TEST(Letterbox, aPointOnABarLandsOutsideTheLogicalScreen) {
    const Letterbox box = Letterbox::fit(2560, 1080);
    EXPECT_LT(box.toLogical(100, 540).x, 0.0f);
    EXPECT_GT(box.toLogical(2500, 540).x, kLogicalWidth);
}

}  // namespace
}  // namespace qm::present
