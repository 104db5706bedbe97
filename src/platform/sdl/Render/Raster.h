// A rasterised picture or text in CPU memory: straight (not premultiplied) ARGB8888
// pixels, the layout SDL textures take, with whether every pixel is opaque.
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
    std::string error;  // why nothing was drawn; empty on success
    bool ok() const { return error.empty() && width > 0 && height > 0; }
};

// Turns Cairo's premultiplied ARGB32 rows into straight alpha in place and tells
// whether every pixel is opaque. `stride` is in bytes.
bool unpremultiply(std::uint32_t* pixels, int width, int height, int stride, std::vector<std::uint32_t>& out);

}  // namespace qm::desktop
