#include "frontends/desktop/Render/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>

#include "platform/files/ReadableFile.h"

namespace qm::desktop {

namespace {

// The largest picture file taken; the game's own are well under a megabyte.
constexpr std::size_t kMaxSvgBytes = 64u << 20;

// Parses the picture from its bytes, read without waiting; the file stays its base, so
// references relative to it resolve as before.
RsvgHandle* loadSvg(const std::filesystem::path& file, std::string& why) {
    const FileContents contents = readWholeFile(file, kMaxSvgBytes);
    if (!contents.bytes) {
        why = contents.error;
        return nullptr;
    }
    GInputStream* stream = g_memory_input_stream_new_from_data(contents.bytes->data(),
                                                               static_cast<gssize>(contents.bytes->size()), nullptr);
    GFile* base = g_file_new_for_path(file.c_str());
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(stream);
    if (!handle) {
        why = error ? error->message : "cannot read the file";
        if (error) g_error_free(error);
    }
    return handle;
}

}  // namespace

bool unpremultiply(std::uint32_t* pixels, int width, int height, int stride, std::vector<std::uint32_t>& out) {
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const unsigned char*>(pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * stride);
        std::uint32_t* dst = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 255) {
                dst[x] = p;
                continue;
            }
            opaque = false;
            if (a == 0) {
                dst[x] = 0;
                continue;
            }
            const std::uint32_t r = (((p >> 16) & 0xff) * 255 + a / 2) / a;
            const std::uint32_t g = (((p >> 8) & 0xff) * 255 + a / 2) / a;
            const std::uint32_t b = ((p & 0xff) * 255 + a / 2) / a;
            dst[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    return opaque;
}

void compact(Raster& r) {
    r.fullWidth = r.width;
    r.fullHeight = r.height;
    if (r.opaque) return;
    int x0 = r.width, y0 = r.height, x1 = -1, y1 = -1;
    for (int y = 0; y < r.height; ++y) {
        const std::uint32_t* row = r.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width);
        for (int x = 0; x < r.width; ++x) {
            if (row[x] >> 24) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0) {
        // Nothing shows at all: keep one transparent pixel.
        x0 = y0 = x1 = y1 = 0;
    }
    const int w = x1 - x0 + 1, h = y1 - y0 + 1;
    if (static_cast<std::int64_t>(w) * h * 10 > static_cast<std::int64_t>(r.width) * r.height * 9) return;
    std::vector<std::uint32_t> cut(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from =
            r.pixels.data() + static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(r.width) + x0;
        std::copy(from, from + w, cut.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w));
    }
    r.pixels.swap(cut);
    r.offsetX = x0;
    r.offsetY = y0;
    r.width = w;
    r.height = h;
}

Raster rasteriseSvg(const std::filesystem::path& file, int width, int height) {
    Raster out;
    if (width <= 0 || height <= 0) {
        out.error = "nothing to draw at size 0";
        return out;
    }
    RsvgHandle* handle = loadSvg(file, out.error);
    if (!handle) return out;
    GError* error = nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        out.error = "no memory for a picture of that size";
        cairo_surface_destroy(surface);
        g_object_unref(handle);
        return out;
    }
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!drawn) {
        out.error = error ? error->message : "cannot draw the file";
        if (error) g_error_free(error);
    } else {
        cairo_surface_flush(surface);
        out.width = width;
        out.height = height;
        out.opaque = unpremultiply(reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface)), width,
                                   height, cairo_image_surface_get_stride(surface), out.pixels);
    }
    cairo_surface_destroy(surface);
    if (drawn) compact(out);
    g_object_unref(handle);
    return out;
}

}  // namespace qm::desktop
