// One thing the renderer draws in a frame: a texture (picture or text) or a plain fill,
// in pixels of the letterboxed viewport, with its colour modulation. Two frames' items
// with the same id and equal fields look the same on screen.
#pragma once

#include <cstdint>

#include "frontends/desktop/Letterbox.h"

struct SDL_Texture;

namespace qm::desktop {

struct DrawItem {
    enum class Kind : std::uint8_t { Texture, Fill };

    std::uint64_t id = 0;  // the same object's same part in every frame
    Kind kind = Kind::Texture;
    SDL_Texture* texture = nullptr;
    std::uint64_t serial = 0;           // the texture's identity (pointers get reused); 0 for a fill
    PixelRect src;                      // in texture pixels
    PixelRect dst;                      // in viewport pixels
    std::uint32_t color = 0xffffffffu;  // 0xAARRGGBB: the modulation, or the fill's colour
    bool opaque = false;                // every pixel of dst is covered by an opaque pixel

    bool looksLike(const DrawItem& o) const {
        return id == o.id && kind == o.kind && serial == o.serial && src == o.src && dst == o.dst && color == o.color;
    }
};

}  // namespace qm::desktop
