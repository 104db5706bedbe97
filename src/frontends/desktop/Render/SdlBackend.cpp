/*
 * Turns plans of what to draw into SDL calls. Pictures come from the raster pool and texts from
 * the shaper or the disk cache; both are uploaded into one kind of texture store, which hands out
 * handles, and the sink looks the handles up when it draws. A picture request gives only a ticket,
 * and the texture is made later, on the thread that collects. For a frame the sink first brings
 * the flattened base texture up to date, then draws the whole viewport or just the damaged
 * rectangles, applies the gamma curve, and shows the result last.
 */
#include "frontends/desktop/Render/SdlBackend.h"

#include <SDL.h>
#include <cairo.h>
#include <pango/pango.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <cmath>

namespace qm::desktop {

namespace {

SDL_Rect sdlRect(const present::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// --- Textures -------------------------------------------------------------------------

SdlTextures::SdlTextures(SDL_Renderer* renderer) : sdl_(renderer), opaqueFormat_(SDL_PIXELFORMAT_RGB888) {
    SDL_RendererInfo info;
    // True only for a software renderer that draws into a window: its surface still holds the last
    // frame, so the sink may redraw just the damage. With any other renderer, or if SDL cannot
    // describe this one, each frame is drawn whole.
    keepsFrames_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                   SDL_RenderGetWindow(renderer) != nullptr;
}

// The renderer must still exist here: SDL_DestroyRenderer frees its textures itself, so destroying
// them after it would touch freed memory.
SdlTextures::~SdlTextures() {
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture);
}

// Copies the raster into a new texture, which the store owns until release() or its own end. On
// failure `error` is filled and no handle is used up.
std::optional<present::RasterInfo> SdlTextures::upload(const Raster& raster, std::string& error) {
    // An opaque raster's pixels are XRGB8888 as they stand: the alpha byte is not read.
    const Uint32 format = raster.opaque ? opaqueFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = SDL_CreateTexture(sdl_, format, SDL_TEXTUREACCESS_STATIC, raster.width, raster.height);
    if (!texture) {
        error = "cannot make a " + std::to_string(raster.width) + "x" + std::to_string(raster.height) +
                " texture: " + SDL_GetError();
        return std::nullopt;
    }
    // The pitch is exactly four bytes per pixel, so rows must be packed without padding and
    // `pixels` must hold width times height values.
    SDL_UpdateTexture(texture, nullptr, raster.pixels.data(), raster.width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    present::RasterInfo info;
    info.handle = next_++;
    info.width = raster.width;
    info.height = raster.height;
    info.opaque = raster.opaque;
    info.offsetX = raster.offsetX;
    info.offsetY = raster.offsetY;
    info.fullWidth = raster.fullWidth;
    info.fullHeight = raster.fullHeight;
    // Widened before multiplying, so a large raster does not overflow int. A 1920x1080 raster
    // counts 8294400 bytes.
    info.bytes = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * 4;
    textures_.emplace(info.handle, texture);
    return info;
}

// A handle that is unknown or already released is ignored, so releasing twice does no harm.
void SdlTextures::release(present::RasterHandle handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

// Gives nullptr for a handle no longer held; drawItem() then leaves the item out.
SDL_Texture* SdlTextures::get(present::RasterHandle handle) const {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : it->second;
}

// --- Pictures -------------------------------------------------------------------------

SdlPictures::~SdlPictures() {
    // Waits for the jobs still running and throws their rasters away, so that none of them turns
    // up at the next user of the same pool.
    pool_.waitIdle();
    pool_.collect();
}

// A picture without a file never reaches the pool. Its answer is queued here and handed out by the
// next collect(), so a caller learns of it in the same way as of a finished one. Callers tell
// answers apart by ticket alone, so this counter must not meet the pool's numbers.
std::uint64_t SdlPictures::request(const std::string& path, int width, int height) {
    const std::filesystem::path file = resources_.pictureFile(path);
    if (file.empty()) {
        present::PictureDone done;
        done.ticket = nextMissing_++;
        done.missing = true;
        answered_.push_back(done);
        return done.ticket;
    }
    return pool_.submit(file, width, height);
}

void SdlPictures::cancel(std::uint64_t ticket) {
    // Not begun: it never will be. Begun: its raster is let go as it arrives, never made a texture.
    if (!pool_.cancel(ticket)) cancelled_.insert(ticket);
}

void SdlPictures::prepare(const std::string& path, int width, int height) {
    // No ticket is given out, so a picture without a file is passed over without an answer.
    if (const std::filesystem::path file = resources_.pictureFile(path); !file.empty())
        pool_.prepare(file, width, height);
}

// Answers for missing pictures go out first, and when there are some even Wait::ForOne does not
// block. The result can be empty after a wait too: when no job was left, or when the rasters that
// came had all been cancelled.
std::vector<present::PictureDone> SdlPictures::collect(Wait wait) {
    std::vector<present::PictureDone> out(answered_.begin(), answered_.end());
    answered_.clear();
    // A frame that does not wait makes textures of a few megabytes at most: each costs a
    // copy and the pages it newly touches, and what is left comes in the next frames.
    std::vector<RasterDone> finished =
        wait == Wait::ForOne && out.empty() ? pool_.collectWaiting() : pool_.collect(kFrameUploadBytes);
    for (RasterDone& done : finished) {
        // erase() returns 1 for a cancelled ticket and forgets it in the same step, since a ticket
        // comes back from the pool once. The caller gets no answer for it.
        if (cancelled_.erase(done.ticket)) continue;
        present::PictureDone d;
        d.ticket = done.ticket;
        // Two ways to fail, both leaving `ok` unset: the picture could not be rasterised, or SDL
        // could not make the texture. `error` says which.
        if (!done.raster.ok()) {
            d.error = done.raster.error;
        } else if (auto info = textures_.upload(done.raster, d.error)) {
            d.ok = true;
            d.raster = *info;
        }
        // Once it is a texture its pixels go at once, not with the rest of the batch.
        std::vector<std::uint32_t>().swap(done.raster.pixels);
        out.push_back(std::move(d));
    }
    return out;
}

// --- Texts ----------------------------------------------------------------------------

namespace {

// What a cached text holds besides its pixels.
struct TextHead {
    // Stored as raw memory, 20 bytes. render() checks only the size, so fields that change order
    // or meaning need a new version word in keyOf(), or old entries would be misread.
    std::int32_t ok, width, height, offsetX, offsetY;
};

// The fonts as fontconfig last indexed them, and the shaper's version: texts laid out by
// another set of fonts or another Pango are laid out again.
std::string fontsFingerprint() {
    std::string out = "pango " + std::to_string(pango_version()) + " cairo " + std::to_string(cairo_version());
    std::vector<std::filesystem::path> dirs = {"/var/cache/fontconfig"};
    // Only an absolute XDG_CACHE_HOME counts; otherwise the cache under HOME is taken, again only
    // if that path is absolute.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') {
        dirs.emplace_back(std::filesystem::path(xdg) / "fontconfig");
    } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
        dirs.emplace_back(std::filesystem::path(home) / ".cache" / "fontconfig");
    }
    for (const auto& dir : dirs) {
        // A directory's modification time moves when files in it are added or replaced, as happens
        // when fonts are indexed again. The nanoseconds tell apart two changes within one second.
        // A directory that is not there adds nothing.
        struct stat st {};
        if (::stat(dir.c_str(), &st) == 0)
            out += " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
    }
    // These can point fontconfig at another set of fonts without touching the directories above,
    // so their values are part of the fingerprint.
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH"}) {
        if (const char* v = std::getenv(name)) out += std::string(" ") + name + "=" + v;
    }
    return out;
}

// Writes width, height and the number of lines, then start and length for each line, all as four
// bytes in the machine's own order. Two lines make 12 + 16 = 28 bytes. getMetrics() reads the same
// order, so the two must change together.
void putMetrics(std::string& out, const present::TextMetrics& m) {
    auto put = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    put(static_cast<std::uint32_t>(m.width));
    put(static_cast<std::uint32_t>(m.height));
    put(static_cast<std::uint32_t>(m.lines.size()));
    for (const present::TextLine& l : m.lines) {
        put(static_cast<std::uint32_t>(l.start));
        put(static_cast<std::uint32_t>(l.length));
    }
}

// Reads what putMetrics() wrote. For an entry of any other length it gives nullopt, and measure()
// then lays the text out again.
std::optional<present::TextMetrics> getMetrics(std::string_view in) {
    auto get = [&](std::uint32_t& v) {
        if (in.size() < 4) return false;
        std::memcpy(&v, in.data(), 4);
        in.remove_prefix(4);
        return true;
    };
    std::uint32_t w, h, n;
    // What remains must be exactly eight bytes per line: with n = 2, 16 bytes after the first 12.
    // This also keeps a damaged count from driving the loop below, whose reads therefore cannot
    // fail and go unchecked.
    if (!get(w) || !get(h) || !get(n) || in.size() != static_cast<std::size_t>(n) * 8) return std::nullopt;
    present::TextMetrics m;
    m.width = static_cast<int>(w);
    m.height = static_cast<int>(h);
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t start = 0, length = 0;
        get(start);
        get(length);
        m.lines.push_back({start, length});
    }
    return m;
}

}  // namespace

SdlTexts::SdlTexts(SdlTextures& textures, TextShaper& shaper, DiskCache* cache)
    : textures_(textures), shaper_(shaper), cache_(cache && cache->enabled() ? cache : nullptr) {
    // Taken once, so fonts installed while the program runs do not change the keys until the next
    // start.
    if (cache_) fonts_ = fontsFingerprint();
}

// Everything that can change the result has to be in the key, or a text would come back in another
// one's shape. The first word keeps measurements and rasters apart, as their heads differ. A
// measurement of "Hello" at 24 pixels with wrap width 600 ends in "24 600 0 r 0 5:Hello" if its
// alignment has the value 0.
std::string SdlTexts::keyOf(const char* what, const present::TextKey& key, int boxWidth) const {
    return std::string(what) + " v1 " + fonts_ + " " + std::to_string(key.pixelSize) + " " +
           std::to_string(key.wrapWidth) + " " + std::to_string(static_cast<int>(key.align)) + " " +
           (key.bold ? "b" : "r") + " " + std::to_string(boxWidth) + " " + std::to_string(key.text.size()) + ":" +
           key.text;
}

present::TextMetrics SdlTexts::measure(const present::TextKey& key) {
    // The box width is given as 0 because the shaper's measure() takes none; one entry serves
    // every box.
    const std::string cacheKey = cache_ ? keyOf("measure", key, 0) : std::string();
    if (cache_) {
        if (auto entry = cache_->read(cacheKey)) {
            if (auto m = getMetrics(entry->head)) return *m;
        }
    }
    // Counts only the texts the shaper really worked on, not those read from the cache.
    ++shaped_;
    present::TextMetrics m = shaper_.measure(key);
    if (cache_) {
        std::string head;
        putMetrics(head, m);
        cache_->write(cacheKey, head, nullptr, 0);
    }
    return m;
}

// Takes the pixels from the cache or from the shaper, then uploads them in the same way. An
// unfilled result means that the text has nothing to show or that no texture could be made.
present::TextRaster::Laid SdlTexts::render(const present::TextKey& key, int boxWidth) {
    Laid laid;
    ShapedText shaped;
    const std::string cacheKey = cache_ ? keyOf("text", key, boxWidth) : std::string();
    bool found = false;
    if (cache_) {
        if (auto entry = cache_->read(cacheKey); entry && entry->head.size() == sizeof(TextHead)) {
            TextHead h{};
            std::memcpy(&h, entry->head.data(), sizeof h);
            if (!h.ok) return laid;  // a text with nothing to show
            // The pixel count must match the stored size, 6000 for a 200x30 text, because upload()
            // reads that many without checking. An entry that does not match is shaped again and
            // written anew.
            if (h.width > 0 && h.height > 0 &&
                entry->bulk.size() == static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height)) {
                shaped.raster.width = h.width;
                shaped.raster.height = h.height;
                shaped.raster.pixels = std::move(entry->bulk);
                shaped.offsetX = h.offsetX;
                shaped.offsetY = h.offsetY;
                found = true;
            }
        }
    }
    if (!found) {
        ++shaped_;
        shaped = shaper_.render(key, boxWidth);
        if (cache_) {
            const TextHead h{shaped.raster.ok() ? 1 : 0, shaped.raster.width, shaped.raster.height, shaped.offsetX,
                             shaped.offsetY};
            // A text with nothing to show is stored too, as a head without pixels, so that next
            // time it is known without shaping.
            cache_->write(cacheKey, std::string_view(reinterpret_cast<const char*>(&h), sizeof h),
                          shaped.raster.ok() ? shaped.raster.pixels.data() : nullptr,
                          shaped.raster.ok() ? shaped.raster.pixels.size() : 0);
        }
    }
    if (!shaped.raster.ok()) return laid;
    std::string error;
    auto info = textures_.upload(shaped.raster, error);
    if (!info) return laid;
    laid.ok = true;
    laid.raster = *info;
    // upload() copied the raster's own offsets, but a text's offsets come beside the raster, so
    // they are put in here.
    laid.raster.offsetX = shaped.offsetX;
    laid.raster.offsetY = shaped.offsetY;
    return laid;
}

// --- The sink -------------------------------------------------------------------------

SdlSink::~SdlSink() {
    // These two textures belong to the sink and not to the store, and they too must go before the
    // renderer does.
    if (base_) SDL_DestroyTexture(base_);
    if (curved_) SDL_DestroyTexture(curved_);
}

void SdlSink::setGamma(float exponent) {
    // An exponent of 1 would change no pixel, so the whole pass is skipped. Zero, negative,
    // infinite and NaN exponents turn it off as well.
    gammaOn_ = std::isfinite(exponent) && exponent > 0 && exponent != 1.0f;
    if (!gammaOn_) return;
    // One table serves all three channels. With exponent 0.5, level 64 becomes sqrt(64/255) * 255,
    // rounded to 128; 0 and 255 stay as they are.
    for (int i = 0; i < 256; ++i) {
        const double c = std::pow(static_cast<double>(i) / 255.0, static_cast<double>(exponent));
        curve_[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    }
}

// The regions are relative to the viewport `vp`. They must have been redrawn since the curve last
// went over them, because it compounds: with exponent 0.5 a level of 64 becomes 128, and a second
// pass would make it 181.
void SdlSink::applyGamma(present::PixelRect vp, const std::vector<present::PixelRect>& regions) {
    SDL_Renderer* sdl = textures_.renderer();
    auto curve = [this](std::uint32_t p) {
        return 0xff000000u | static_cast<std::uint32_t>(curve_[(p >> 16) & 0xff]) << 16 |
               static_cast<std::uint32_t>(curve_[(p >> 8) & 0xff]) << 8 | curve_[p & 0xff];
    };
    SDL_Window* window = SDL_RenderGetWindow(sdl);
    // Working in place needs a 32-bit surface with red, green and blue where `curve` expects them;
    // any other layout takes the slower way below. SDL queues its drawing, so the queue is flushed
    // before the memory is touched.
    SDL_Surface* surface = textures_.keepsFrames() && window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface && surface->format->BytesPerPixel == 4 && surface->format->Rmask == 0x00ff0000u &&
        surface->format->Gmask == 0x0000ff00u && surface->format->Bmask == 0x000000ffu) {
        // The software renderer draws into the window's memory: the curve goes over it in place.
        SDL_RenderFlush(sdl);
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
        for (const present::PixelRect& region : regions) {
            // Cut to the surface, since the loops below write straight to memory and check no
            // bounds.
            const present::PixelRect r = region.moved(vp.x, vp.y).intersect({0, 0, surface->w, surface->h});
            for (int y = r.y; y < r.y + r.h; ++y) {
                // The pitch is in bytes and may be larger than four times the width, so the row is
                // found through a byte pointer.
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * surface->pitch);
                for (int x = r.x; x < r.x + r.w; ++x) row[x] = curve(row[x]);
            }
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return;
    }
    // Elsewhere the drawn pixels are read back, curved and drawn over themselves.
    for (const present::PixelRect& region : regions) {
        const present::PixelRect r = region.moved(vp.x, vp.y);
        if (r.empty()) continue;
        // Grows in each direction and never shrinks: after regions of 300x20 and 100x50 it is
        // 300x50. Each region uses just its top left part.
        if (!curved_ || curvedW_ < r.w || curvedH_ < r.h) {
            if (curved_) SDL_DestroyTexture(curved_);
            curvedW_ = std::max(r.w, curvedW_);
            curvedH_ = std::max(r.h, curvedH_);
            curved_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, curvedW_, curvedH_);
            if (!curved_) return;  // the frame is shown as drawn
        }
        frame_.resize(static_cast<std::size_t>(r.w) * static_cast<std::size_t>(r.h));
        // In output coordinates. draw() has reset the viewport by now, so the read and the copy
        // below meet the same pixels.
        const SDL_Rect area = sdlRect(r);
        if (SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_ARGB8888, frame_.data(), r.w * 4) != 0) return;
        for (std::uint32_t& p : frame_) p = curve(p);
        const SDL_Rect part{0, 0, r.w, r.h};
        SDL_UpdateTexture(curved_, &part, frame_.data(), r.w * 4);
        SDL_SetTextureBlendMode(curved_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl, curved_, &part, &area);
    }
}

present::PixelRect SdlSink::output() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(textures_.renderer(), &w, &h);
    return {0, 0, w, h};
}

// Overwrites without blending and ignores the colour's alpha byte, so colour 0 means opaque black
// here, not transparent.
void SdlSink::fill(const present::PixelRect& r, std::uint32_t color) {
    SDL_Renderer* sdl = textures_.renderer();
    const SDL_Rect rect = sdlRect(r);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, static_cast<Uint8>(color >> 16), static_cast<Uint8>(color >> 8),
                           static_cast<Uint8>(color), 255);
    SDL_RenderFillRect(sdl, &rect);
}

// The shift takes an item from viewport coordinates to those of the base texture; it is zero when
// drawing to the window. The colour is 0xAARRGGBB: 0x80ff0000 fills with red at alpha 128, while
// for a texture it multiplies the pixels, so 0xffffffff leaves them as they are.
void SdlSink::drawItem(const present::DrawItem& item, int dx, int dy) {
    SDL_Renderer* sdl = textures_.renderer();
    const SDL_Rect dst = sdlRect(item.dst.moved(dx, dy));
    const Uint8 a = static_cast<Uint8>(item.color >> 24), r = static_cast<Uint8>(item.color >> 16),
                g = static_cast<Uint8>(item.color >> 8), b = static_cast<Uint8>(item.color);
    if (item.kind == present::DrawItem::Kind::Fill) {
        SDL_SetRenderDrawBlendMode(sdl, item.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl, r, g, b, a);
        SDL_RenderFillRect(sdl, &dst);
        return;
    }
    SDL_Texture* texture = textures_.get(item.raster);
    if (!texture) return;
    const SDL_Rect src = sdlRect(item.src);
    // Colour, alpha and blend mode stick to the texture, and several items may share one, so they
    // are set anew for each item.
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, item.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(sdl, texture, &src, &dst);
}

// Draws the base items into the base texture, all of them after a rebuild, otherwise only inside
// the dirty rectangles. When it returns false the base cannot be used, and draw() puts every item
// on the screen directly.
bool SdlSink::compose(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan) {
    SDL_Renderer* sdl = textures_.renderer();
    const present::PixelRect& at = plan.baseRect;
    // The canvas may be larger than the base; `baseShape_` holds the part in use. After a base of
    // 3000x600, one of 1280x720 makes a canvas of 3000x720, and going back to the first needs no
    // new texture.
    if (plan.rebuild && (!base_ || baseW_ < at.w || baseH_ < at.h)) {
        // The canvas only grows: a panorama and a still screen share one, and its memory is
        // not given back and faulted in again each time the base changes shape.
        const int w = std::max(at.w, base_ ? baseW_ : 0), h = std::max(at.h, base_ ? baseH_ : 0);
        if (base_) SDL_DestroyTexture(base_);
        // In the window's own format a software frame copies the base without converting.
        SDL_Window* window = SDL_RenderGetWindow(sdl);
        const Uint32 format = textures_.keepsFrames() && window ? SDL_GetWindowPixelFormat(window)
                                                                : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
        base_ = SDL_CreateTexture(sdl, format, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!base_ && format != SDL_PIXELFORMAT_ARGB8888)
            base_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        baseW_ = w;
        baseH_ = h;
        baseShape_ = {0, 0, 0, 0};
    }
    if (plan.rebuild) baseShape_ = {0, 0, at.w, at.h};
    // A plan that asks only for repairs must have the shape of the last rebuild, as the rest of
    // the canvas holds no valid pixels for it.
    if (!base_ || !(baseShape_.w == at.w && baseShape_.h == at.h) || SDL_SetRenderTarget(sdl, base_) != 0) return false;
    if (plan.rebuild) {
        // A new canvas has undefined contents and a reused one still shows the old base, so it is
        // wiped before drawing.
        fill({0, 0, at.w, at.h}, 0);
        for (std::size_t i : plan.base) drawItem(items[i], -at.x, -at.y);
    } else {
        // The dirty rectangles are in the base's own coordinates, the items in the viewport's.
        // With the base at x = -200, an item at x = 50 lies at 250 in the texture. The clip keeps
        // an item that reaches out of the rectangle from being blended a second time over good
        // pixels.
        for (const present::PixelRect& r : plan.baseDirty) {
            const SDL_Rect clip = sdlRect(r);
            SDL_RenderSetClipRect(sdl, &clip);
            fill(r, 0);
            for (std::size_t i : plan.base) {
                if (items[i].dst.moved(-at.x, -at.y).overlaps(r)) drawItem(items[i], -at.x, -at.y);
            }
        }
        SDL_RenderSetClipRect(sdl, nullptr);
    }
    // Drawing goes back to the window; without this the frame itself would land in the base.
    SDL_SetRenderTarget(sdl, nullptr);
    return true;
}

// The base is composed before anything goes to the window, since that switches the render target.
// `baseLost` tells the caller that the plan's base was not available; the frame is still complete,
// only drawn the slow way.
present::SinkResult SdlSink::draw(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan,
                                  present::PixelRect vp, bool show) {
    SDL_Renderer* sdl = textures_.renderer();
    present::SinkResult result;
    // The base of an earlier frame can be used as it stands if its shape is the one planned.
    bool baseReady = base_ && baseShape_.w == plan.baseRect.w && baseShape_.h == plan.baseRect.h;
    if (plan.useBase && (plan.rebuild || !plan.baseDirty.empty())) {
        baseReady = compose(items, plan);
        result.baseComposed = baseReady;
    }
    if (plan.useBase && !baseReady) result.baseLost = true;

    // A frame that keeps the last one's pixels draws only where it differs.
    const bool whole = plan.full || !textures_.keepsFrames();
    const present::PixelRect local{0, 0, vp.w, vp.h};
    std::vector<present::PixelRect> regions = whole ? std::vector<present::PixelRect>{local} : plan.damage;
    SDL_RenderSetViewport(sdl, nullptr);
    if (whole) {
        // The bars around the viewport; the viewport itself is drawn over in full below.
        const present::PixelRect out = output();
        // On a 1920x1080 output with a viewport of 1440x1080 at x = 240, the top and bottom bars
        // have no height, and the left and right ones are 240 wide each.
        if (vp.x > 0 || vp.y > 0 || vp.w < out.w || vp.h < out.h) {
            fill({0, 0, out.w, vp.y}, 0);
            fill({0, vp.y + vp.h, out.w, out.h - vp.y - vp.h}, 0);
            fill({0, vp.y, vp.x, vp.h}, 0);
            fill({vp.x + vp.w, vp.y, out.w - vp.x - vp.w, vp.h}, 0);
        }
    }
    const SDL_Rect viewport = sdlRect(vp);
    SDL_RenderSetViewport(sdl, &viewport);
    const bool withBase = plan.useBase && !result.baseLost;
    for (const present::PixelRect& r : regions) {
        if (!whole) {
            const SDL_Rect clip = sdlRect(r);
            SDL_RenderSetClipRect(sdl, &clip);
        }
        // The part of the region that the base can supply. If that is less than all of it, the
        // region is made black first, or old pixels would show beside the base; if it is all, the
        // wipe would be painted over anyway.
        const present::PixelRect covered = withBase ? r.intersect(plan.baseRect) : present::PixelRect{};
        if (!(covered == r)) fill(r, 0);
        if (!covered.empty()) {
            // From viewport to texture coordinates: with the base at x = -300, a region starting
            // at x = 100 is read from x = 400.
            const SDL_Rect src = sdlRect(covered.moved(-plan.baseRect.x, -plan.baseRect.y));
            const SDL_Rect dst = sdlRect(covered);
            SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(sdl, base_, &src, &dst);
        }
        if (plan.useBase && !withBase) {
            // The base could not be made: everything, directly.
            for (const present::DrawItem& item : items) {
                if (item.dst.overlaps(r)) drawItem(item);
            }
        } else {
            // The items that are not in the base, in the plan's order, over the base. Those that
            // do not touch the region are left out.
            for (std::size_t i : plan.direct) {
                if (items[i].dst.overlaps(r)) drawItem(items[i]);
            }
        }
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_RenderSetViewport(sdl, nullptr);
    // Comes after the clip and viewport are reset, as it works in output coordinates, and before
    // showing, so that capture() reads curved pixels too.
    if (gammaOn_) applyGamma(vp, regions);
    if (show) {
        // If the last frame was drawn but not shown, its changes are missing from the window and
        // not in this frame's damage, so everything is sent.
        if (whole || unshown_) {
            SDL_RenderPresent(sdl);
        } else {
            // Only the rectangles that changed go to the window.
            SDL_RenderFlush(sdl);
            std::vector<SDL_Rect> rects;
            // The damage is relative to the viewport, while SDL wants places in the window.
            for (const present::PixelRect& r : regions) rects.push_back(sdlRect(r.moved(vp.x, vp.y)));
            SDL_Window* window = SDL_RenderGetWindow(sdl);
            // If the rectangles cannot be sent, the whole frame is presented instead.
            if (!window || SDL_UpdateWindowSurfaceRects(window, rects.data(), static_cast<int>(rects.size())) != 0) {
                SDL_RenderPresent(sdl);
            }
        }
    }
    // Remembered for the next call, which must then present in full.
    unshown_ = !show;
    return result;
}

// Reads the whole output, bars included, as packed rows. Width, height and the size of `pixels`
// are set even when it returns false.
bool SdlSink::capture(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    const present::PixelRect out = output();
    width = out.w;
    height = out.h;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    SDL_RenderSetViewport(textures_.renderer(), nullptr);
    return SDL_RenderReadPixels(textures_.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

}  // namespace qm::desktop
