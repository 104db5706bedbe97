// A rasterised picture or text in CPU memory: straight (not premultiplied) ARGB8888
// pixels, the layout SDL textures take, with whether every pixel is opaque (then the
// pixels are also the window's own XRGB8888 and copy without conversion).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm::desktop {

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, straight alpha, row after row
    bool opaque = false;
    // A picture cut to its visible part: where that part sits in the whole picture, and
    // the whole picture's size (the size it was asked at).
    int offsetX = 0;
    int offsetY = 0;
    int fullWidth = 0;
    int fullHeight = 0;
    std::string error;  // why nothing was drawn; empty on success
    bool ok() const { return error.empty() && width > 0 && height > 0; }
};

// Cuts fully transparent borders off a straight-alpha picture (an enemy drawn over a
// camera's room covers a fraction of it), which keeps a scene's textures small. Leaves
// `fullWidth`/`fullHeight` set.
void compact(Raster& raster);

// Turns Cairo's premultiplied ARGB32 rows into straight alpha in place and tells
// whether every pixel is opaque. `stride` is in bytes.
bool unpremultiply(std::uint32_t* pixels, int width, int height, int stride, std::vector<std::uint32_t>& out);

}  // namespace qm::desktop
