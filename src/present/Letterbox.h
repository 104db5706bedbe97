// The letterbox: how the 1920 x 1080 logical screen sits in a window or output of any
// size (scaled to fit, centred, bars on the two free sides). The input router maps
// window points to logical points with it and the renderer maps logical rects to pixels.
#pragma once

#include "platform/engine/Math.h"

namespace qm::present {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
    bool empty() const { return w <= 0 || h <= 0; }
    bool overlaps(const PixelRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
    bool contains(const PixelRect& o) const { return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h; }
    PixelRect intersect(const PixelRect& o) const;
    // The smallest rectangle holding both; an empty one adds nothing.
    PixelRect unite(const PixelRect& o) const;
    PixelRect moved(int dx, int dy) const { return {x + dx, y + dy, w, h}; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
};

class Letterbox {
public:
    Letterbox() = default;
    // The largest 16:9 area that fits `width` x `height`, centred.
    static Letterbox fit(int width, int height);

    float scale() const { return scale_; }
    // The logical screen's area, in the same units as the size it was fitted to.
    const PixelRect& viewport() const { return viewport_; }
    // A point of the window (or output) to the logical screen; points on the bars land
    // outside 0..1920 x 0..1080.
    Vec2 toLogical(float x, float y) const;
    // A logical point to the window (or output).
    Vec2 toWindow(Vec2 logical) const;

private:
    float scale_ = 1;
    PixelRect viewport_{0, 0, 1920, 1080};
};

}  // namespace qm::present
