// One thing a front end draws in a frame: a raster it holds (a picture or a text) or a
// plain fill, in pixels of the letterboxed viewport, with its colour modulation. Two
// frames' items with the same id and equal fields look the same on screen. An item of the
// world moves with the camera: the frame says by how much (its pan), so an item that only
// pans along with the view is known to look the same in the world.
#pragma once

#include <cstdint>

#include "present/Letterbox.h"

namespace qm::present {

// A raster a backend holds (a texture, a bitmap), by a number it gives out once: two
// items with the same handle show the same pixels.
using RasterHandle = std::uint64_t;
inline constexpr RasterHandle kNoRaster = 0;

// Pixels the camera has moved the world by: a world item's dst is its place in the world
// plus this.
struct PixelPoint {
    int x = 0, y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct DrawItem {
    enum class Kind : std::uint8_t { Raster, Fill };

    std::uint64_t id = 0;  // the same object's same part in every frame
    Kind kind = Kind::Raster;
    RasterHandle raster = kNoRaster;    // kNoRaster for a fill
    PixelRect src;                      // in raster pixels
    PixelRect dst;                      // in viewport pixels
    std::uint32_t color = 0xffffffffu;  // 0xAARRGGBB: the modulation, or the fill's colour
    bool opaque = false;                // every pixel of dst is covered by an opaque pixel
    bool world = false;                 // drawn where the camera shows it: dst includes the frame's pan

    bool looksLike(const DrawItem& o) const {
        return id == o.id && kind == o.kind && raster == o.raster && src == o.src && dst == o.dst && color == o.color &&
               world == o.world;
    }
};

}  // namespace qm::present
