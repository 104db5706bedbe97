// Lays out and renders text with Pango: wrapping at a width, alignment, bold, and
// shaping with font fallback for every script the game speaks, from the family list
// "Noto Sans, Noto Sans CJK SC". Text is rendered white; the renderer colours it.
#pragma once

#include <memory>
#include <string>

#include "frontends/desktop/Render/Raster.h"
#include "platform/engine/Widgets.h"
#include "present/Backend.h"

namespace qm::desktop {

using present::TextKey;
using present::TextMetrics;

struct ShapedText {
    Raster raster;
    // Where the raster's top-left corner sits from the text box's top-left corner.
    int offsetX = 0;
    int offsetY = 0;
};

class TextShaper {
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // Loads fontconfig and the Latin and Cyrillic faces once, so no later layout pays it.
    // May run on another thread before the shaper is first used.
    void warmUp();
    // `boxWidth` is the text box's width in output pixels, for alignment when not wrapping.
    ShapedText render(const TextKey& key, int boxWidth);
    // The layout's size and line breaks, rasterising nothing.
    TextMetrics measure(const TextKey& key);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qm::desktop
