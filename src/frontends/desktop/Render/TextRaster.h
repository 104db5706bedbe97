// Lays out and renders text with Pango: wrapping at a width, alignment, bold, and
// shaping with font fallback for every script the game speaks, from the family list
// "Noto Sans, Noto Sans CJK SC". Text is rendered white; the renderer colours it.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Widgets.h"
#include "frontends/desktop/Render/Raster.h"

namespace qm::desktop {

struct TextKey {
    std::string text;
    int pixelSize = 0;   // the font's size in output pixels
    int wrapWidth = -1;  // output pixels; -1 for no wrapping
    TextAlign align = TextAlign::Left;
    bool bold = false;
    friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
};

struct TextRaster {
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

    // Loads fontconfig and the faces of every script once, so no later layout pays it.
    // May run on another thread before the shaper is first used.
    void warmUp();
    // `boxWidth` is the text box's width in output pixels, for alignment when not wrapping.
    TextRaster render(const TextKey& key, int boxWidth);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace qm::desktop
