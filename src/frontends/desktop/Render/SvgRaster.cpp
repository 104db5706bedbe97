/*
 * Turns an SVG's bytes into a straight-alpha raster: librsvg draws premultiplied pixels through
 * Cairo, unpremultiply rewrites them in the same buffer, and compact cuts off transparent margins.
 * cachedPicture sits in front of that path, looks for finished pixels on disk under a key made
 * from the file's bytes, and stores what it had to draw. The functions share no state among
 * themselves, and a picture that cannot be read, parsed or drawn comes back as a raster with its
 * error text set.
 */
#include "frontends/desktop/Render/SvgRaster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "frontends/desktop/Render/DiskCache.h"

#include "platform/files/ReadableFile.h"

namespace qm::desktop {

namespace {

// The largest picture file taken; the game's own are well under a megabyte.
constexpr std::size_t kMaxSvgBytes = 64u << 20;

// Parses the picture from its bytes; the file stays its base, so references relative to
// it resolve as before.
RsvgHandle* loadSvg(const std::string& bytes, const std::filesystem::path& file, std::string& why) {
    // The stream borrows the bytes without copying them (no destroy function is given), so the
    // string must outlive it. It does, because the parse below is synchronous and the stream is
    // dropped before returning.
    GInputStream* stream =
        g_memory_input_stream_new_from_data(bytes.data(), static_cast<gssize>(bytes.size()), nullptr);
    GFile* base = g_file_new_for_path(file.c_str());
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
    g_object_unref(base);
    g_object_unref(stream);
    if (!handle) {
        // The message belongs to the GError, so it is copied into `why` before the error is freed.
        why = error ? error->message : "cannot read the file";
        if (error) g_error_free(error);
    }
    return handle;
}

// What a cached picture holds besides its pixels.
struct PictureHead {
    // Written to the cache as raw bytes, seven 32-bit fields with no padding, 28 bytes in all. A
    // change of fields or their order needs a new version mark in pictureKey, or old entries of
    // the same size would be misread.
    std::int32_t width, height, offsetX, offsetY, fullWidth, fullHeight;
    std::int32_t opaque;
};

// Everything the picture's pixels come from: the file's bytes, the size, the renderer.
std::string pictureKey(const std::string& bytes, int width, int height) {
    char key[160];
    // Two hashes of the same bytes plus their count make a clash between different files very
    // unlikely. The librsvg numbers are those of the library loaded at run time, so upgrading it
    // makes the old entries miss.
    std::snprintf(key, sizeof key, "svg %016llx%016llx %zu %dx%d rsvg %u.%u.%u v1",
                  static_cast<unsigned long long>(hashBytes(bytes.data(), bytes.size(), 11)),
                  static_cast<unsigned long long>(hashBytes(bytes.data(), bytes.size(), 12)), bytes.size(), width,
                  height, rsvg_major_version, rsvg_minor_version, rsvg_micro_version);
    return key;
}

// Accepts an entry only if its head has the exact size, the full size is the one asked for, the
// cut lies inside it and the pixel count matches. On false `out` is untouched, so the caller can
// draw afresh into it.
bool fromCache(DiskCache::Entry&& entry, int width, int height, Raster& out) {
    PictureHead h{};
    if (entry.head.size() != sizeof h) return false;
    // Copied out, not cast, since the stored bytes need not be aligned for a PictureHead.
    std::memcpy(&h, entry.head.data(), sizeof h);
    const bool sane = h.fullWidth == width && h.fullHeight == height && h.width > 0 && h.height > 0 && h.offsetX >= 0 &&
                      h.offsetY >= 0 && h.offsetX + h.width <= width && h.offsetY + h.height <= height &&
                      entry.bulk.size() == static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height);
    if (!sane) return false;
    out.width = h.width;
    out.height = h.height;
    out.offsetX = h.offsetX;
    out.offsetY = h.offsetY;
    out.fullWidth = h.fullWidth;
    out.fullHeight = h.fullHeight;
    out.opaque = h.opaque != 0;
    out.pixels = std::move(entry.bulk);
    return true;
}

}  // namespace

// Divides each colour by its alpha with rounding and returns whether every pixel had alpha 255.
// `stride` is in bytes, while the output rows are packed. `out` may be the very vector `pixels`
// points into, provided the rows are packed and the size is unchanged: resize then moves nothing,
// and each pixel is read before it is overwritten.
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
            // Adding a / 2 rounds to nearest: alpha 128 with red 64 gives (16320 + 64) / 128 =
            // 128. A colour larger than its alpha would pass 255, hence the clamp when the pixel
            // is packed.
            const std::uint32_t r = (((p >> 16) & 0xff) * 255 + a / 2) / a;
            const std::uint32_t g = (((p >> 8) & 0xff) * 255 + a / 2) / a;
            const std::uint32_t b = ((p & 0xff) * 255 + a / 2) / a;
            dst[x] = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    return opaque;
}

// Finds the smallest box holding every pixel with some alpha and keeps only that, with its offset
// in the full picture. The full size is recorded first, so it is set on the early returns too.
void compact(Raster& r) {
    r.fullWidth = r.width;
    r.fullHeight = r.height;
    if (r.opaque) return;
    // Starts as an inside-out box; x1 still at -1 after the scan means that no pixel had any
    // alpha.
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
    // Cuts only when the box is at most 90% of the area. In a 100x100 picture a 95x95 box (9025
    // pixels) leaves it whole, while 90x100 (9000) is cut. The products are 64-bit so large
    // pictures do not overflow an int.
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

Raster rasteriseSvgBytes(const std::string& bytes, const std::filesystem::path& file, int width, int height) {
    Raster out;
    if (width <= 0 || height <= 0) {
        out.error = "nothing to draw at size 0";
        return out;
    }
    RsvgHandle* handle = loadSvg(bytes, file, out.error);
    if (!handle) return out;
    // Cairo draws straight into the raster's own pixels, which are then made straight
    // alpha in place: one picture-sized buffer, not two.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // The surface only borrows the vector's memory, so the vector must not be resized or moved
    // until the surface is destroyed below.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                   CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        out.error = "no memory for a picture of that size";
        cairo_surface_destroy(surface);
        g_object_unref(handle);
        return out;
    }
    GError* error = nullptr;
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (!drawn) {
        out.error = error ? error->message : "cannot draw the file";
        if (error) g_error_free(error);
        return out;
    }
    out.width = width;
    out.height = height;
    // Works in place because the stride is exactly width * 4 and the vector already has its final
    // size.
    out.opaque = unpremultiply(pixels.data(), width, height, width * 4, pixels);  // in place
    out.pixels = std::move(pixels);
    compact(out);
    return out;
}

Raster rasteriseSvg(const std::filesystem::path& file, int width, int height) {
    const FileContents contents = readWholeFile(file, kMaxSvgBytes);
    if (!contents.bytes) {
        Raster out;
        out.error = contents.error;
        return out;
    }
    return rasteriseSvgBytes(*contents.bytes, file, width, height);
}

// A missing or disabled cache leaves nothing to fill, so with `keep` false the file is not even
// read.
Raster cachedPicture(const std::filesystem::path& file, int width, int height, DiskCache* cache, bool keep) {
    if (!cache || !cache->enabled()) return keep ? rasteriseSvg(file, width, height) : Raster{};
    const FileContents contents = readWholeFile(file, kMaxSvgBytes);
    Raster out;
    if (!contents.bytes) {
        out.error = contents.error;
        return out;
    }
    const std::string key = pictureKey(*contents.bytes, width, height);
    // When only filling, a known key is enough and the stored pixels are not read back.
    if (!keep && cache->contains(key)) return out;
    if (keep) {
        // An entry that fails fromCache's checks counts as a miss: the picture is drawn again and
        // written under the same key.
        if (auto entry = cache->read(key); entry && fromCache(std::move(*entry), width, height, out)) return out;
    }
    out = rasteriseSvgBytes(*contents.bytes, file, width, height);
    // A failed drawing is returned with its error and never stored, so the next call tries again.
    if (!out.ok()) return out;
    const PictureHead head{out.width,     out.height,     out.offsetX,       out.offsetY,
                           out.fullWidth, out.fullHeight, out.opaque ? 1 : 0};
    cache->write(key, std::string_view(reinterpret_cast<const char*>(&head), sizeof head), out.pixels.data(),
                 out.pixels.size());
    if (!keep) return Raster{};
    return out;
}

}  // namespace qm::desktop
