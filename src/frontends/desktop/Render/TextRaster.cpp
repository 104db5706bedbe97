#include "frontends/desktop/Render/TextRaster.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>

namespace qm::desktop {

namespace {

// Latin and Cyrillic, in the face most of the game's languages use; the Devanagari and
// Chinese faces load with the first scene that shows their script, which lays out all its
// texts before its first frame (the Chinese face alone holds several megabytes).
constexpr const char* kWarmUpText = "Quillmarsh 06:00 ÁÇÑõ Ночь Ніч 12:00";
constexpr const char* kFamilies = "Noto Sans, Noto Sans CJK SC";

}  // namespace

struct TextShaper::State {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    cairo_font_options_t* options = nullptr;
};

TextShaper::TextShaper() : state_(std::make_unique<State>()) {
    // A font map of our own rather than the per-thread default, so the warm-up thread
    // and the frame loop share the faces it has loaded.
    state_->fontMap = pango_cairo_font_map_new();
    state_->context = pango_font_map_create_context(state_->fontMap);
    state_->options = cairo_font_options_create();
    cairo_font_options_set_antialias(state_->options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(state_->options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(state_->context, state_->options);
}

TextShaper::~TextShaper() {
    g_object_unref(state_->context);
    g_object_unref(state_->fontMap);
    cairo_font_options_destroy(state_->options);
}

void TextShaper::warmUp() {
    TextKey key{kWarmUpText, 24, -1, TextAlign::Left, false};
    render(key, 0);
    key.bold = true;
    render(key, 0);
}

namespace {

PangoLayout* layOut(PangoContext* context, const TextKey& key) {
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string(kFamilies);
    pango_font_description_set_absolute_size(font, std::max(1, key.pixelSize) * PANGO_SCALE);
    pango_font_description_set_weight(font, key.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    const PangoAlignment align = key.align == TextAlign::Center  ? PANGO_ALIGN_CENTER
                                 : key.align == TextAlign::Right ? PANGO_ALIGN_RIGHT
                                                                 : PANGO_ALIGN_LEFT;
    pango_layout_set_alignment(layout, align);
    if (key.wrapWidth > 0) {
        pango_layout_set_width(layout, key.wrapWidth * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, key.text.data(), static_cast<int>(key.text.size()));
    return layout;
}

}  // namespace

TextMetrics TextShaper::measure(const TextKey& key) {
    PangoLayout* layout = layOut(state_->context, key);
    PangoRectangle logical;
    pango_layout_get_pixel_extents(layout, nullptr, &logical);
    TextMetrics out;
    out.width = logical.width;
    out.height = logical.height;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        const auto* line = static_cast<const PangoLayoutLine*>(l->data);
        out.lines.push_back({static_cast<std::size_t>(line->start_index), static_cast<std::size_t>(line->length)});
    }
    g_object_unref(layout);
    return out;
}

ShapedText TextShaper::render(const TextKey& key, int boxWidth) {
    ShapedText out;
    PangoLayout* layout = layOut(state_->context, key);

    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The union of ink and logical extents: accents and descenders stay inside.
    const int x0 = std::min(ink.x, logical.x), y0 = std::min(ink.y, logical.y);
    const int x1 = std::max(ink.x + ink.width, logical.x + logical.width);
    const int y1 = std::max(ink.y + ink.height, logical.y + logical.height);
    const int width = x1 - x0, height = y1 - y0;
    if (width <= 0 || height <= 0) {
        g_object_unref(layout);
        out.raster.error = "empty text";
        return out;
    }
    int alignShift = 0;
    if (key.wrapWidth <= 0 && boxWidth > 0) {
        // Without a wrap width Pango aligns inside the text's own width; align in the box.
        const int w = logical.width;
        if (key.align == TextAlign::Center) alignShift = (boxWidth - w) / 2;
        if (key.align == TextAlign::Right) alignShift = boxWidth - w;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        g_object_unref(layout);
        out.raster.error = "no memory for the text";
        return out;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, -x0, -y0);
    pango_cairo_show_layout(cr, layout);
    cairo_destroy(cr);
    cairo_surface_flush(surface);

    // White with the coverage as alpha: straight alpha needs no division.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    out.raster.width = width;
    out.raster.height = height;
    out.raster.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint32_t* dst = out.raster.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) dst[x] = (static_cast<std::uint32_t>(row[x]) << 24) | 0xffffffu;
    }
    cairo_surface_destroy(surface);
    g_object_unref(layout);
    out.offsetX = x0 + alignShift;
    out.offsetY = y0;
    return out;
}

}  // namespace qm::desktop
