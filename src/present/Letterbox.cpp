/*
 * Fits the logical screen into an output of any size and converts points both ways with one scale
 * and one offset, alongside the integer rectangle arithmetic for pixel areas.
 */
#include "present/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace qm::present {

PixelRect PixelRect::intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that merely touch count as not overlapping and give a zero size, never a negative
    // one.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    // Without these checks an empty rectangle at 0,0 would stretch the result to the origin.
    if (o.empty()) return *this;
    if (empty()) return o;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Letterbox Letterbox::fit(int width, int height) {
    Letterbox box;
    // A size of zero or less is raised to 1, which keeps the scale above zero for the division in
    // toLogical().
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The tighter side decides: 1280 x 1024 gives a scale of 2/3 and a 1280 x 720 viewport at y =
    // 152.
    box.scale_ = std::min(static_cast<float>(width) / kLogicalWidth, static_cast<float>(height) / kLogicalHeight);
    // The side that fits exactly keeps its full length, so no one-pixel bar appears there.
    const int w = std::min(width, static_cast<int>(std::lround(kLogicalWidth * box.scale_)));
    const int h = std::min(height, static_cast<int>(std::lround(kLogicalHeight * box.scale_)));
    box.viewport_ = {(width - w) / 2, (height - h) / 2, w, h};
    return box;
}

Vec2 Letterbox::toLogical(float x, float y) const {
    return {(x - static_cast<float>(viewport_.x)) / scale_, (y - static_cast<float>(viewport_.y)) / scale_};
}

Vec2 Letterbox::toWindow(Vec2 logical) const {
    return {static_cast<float>(viewport_.x) + logical.x * scale_, static_cast<float>(viewport_.y) + logical.y * scale_};
}

}  // namespace qm::present
