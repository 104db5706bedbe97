#include "frontends/desktop/Render/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace qm::desktop {

namespace {

SDL_Rect sdlRect(const present::PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

}  // namespace

// --- Textures -------------------------------------------------------------------------

SdlTextures::~SdlTextures() {
    for (auto& [handle, texture] : textures_) SDL_DestroyTexture(texture);
}

std::optional<present::RasterInfo> SdlTextures::upload(const Raster& raster, std::string& error) {
    const bool rgb = !raster.rgb.empty();
    SDL_Texture* texture = SDL_CreateTexture(sdl_, rgb ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, raster.width, raster.height);
    if (!texture) {
        error = "cannot make a " + std::to_string(raster.width) + "x" + std::to_string(raster.height) +
                " texture: " + SDL_GetError();
        return std::nullopt;
    }
    if (rgb) SDL_UpdateTexture(texture, nullptr, raster.rgb.data(), raster.width * 3);
    else SDL_UpdateTexture(texture, nullptr, raster.pixels.data(), raster.width * 4);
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
    info.bytes = static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height) * (rgb ? 3 : 4);
    textures_.emplace(info.handle, texture);
    return info;
}

void SdlTextures::release(present::RasterHandle handle) {
    auto it = textures_.find(handle);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second);
    textures_.erase(it);
}

SDL_Texture* SdlTextures::get(present::RasterHandle handle) const {
    auto it = textures_.find(handle);
    return it == textures_.end() ? nullptr : it->second;
}

// --- Pictures -------------------------------------------------------------------------

SdlPictures::~SdlPictures() {
    pool_.waitIdle();
    pool_.collect();
}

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

std::vector<present::PictureDone> SdlPictures::collect(Wait wait) {
    std::vector<present::PictureDone> out(answered_.begin(), answered_.end());
    answered_.clear();
    std::vector<RasterDone> finished = wait == Wait::ForOne && out.empty() ? pool_.collectWaiting() : pool_.collect();
    for (RasterDone& done : finished) {
        present::PictureDone d;
        d.ticket = done.ticket;
        if (!done.raster.ok()) {
            d.error = done.raster.error;
        } else if (auto info = textures_.upload(done.raster, d.error)) {
            d.ok = true;
            d.raster = *info;
        }
        out.push_back(std::move(d));
    }
    return out;
}

// --- Texts ----------------------------------------------------------------------------

present::TextRaster::Laid SdlTexts::render(const present::TextKey& key, int boxWidth) {
    Laid laid;
    ShapedText shaped = shaper_.render(key, boxWidth);
    if (!shaped.raster.ok()) return laid;
    std::string error;
    auto info = textures_.upload(shaped.raster, error);
    if (!info) return laid;
    laid.ok = true;
    laid.raster = *info;
    laid.raster.offsetX = shaped.offsetX;
    laid.raster.offsetY = shaped.offsetY;
    return laid;
}

// --- The sink -------------------------------------------------------------------------

SdlSink::~SdlSink() {
    if (base_) SDL_DestroyTexture(base_);
    if (curved_) SDL_DestroyTexture(curved_);
}

void SdlSink::setGamma(float exponent) {
    gammaOn_ = std::isfinite(exponent) && exponent > 0 && exponent != 1.0f;
    if (!gammaOn_) return;
    for (int i = 0; i < 256; ++i) {
        const double c = std::pow(static_cast<double>(i) / 255.0, static_cast<double>(exponent));
        curve_[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
    }
}

void SdlSink::applyGamma(present::PixelRect vp) {
    SDL_Renderer* sdl = textures_.renderer();
    if (vp.w <= 0 || vp.h <= 0) return;
    if (!curved_ || curvedW_ != vp.w || curvedH_ != vp.h) {
        if (curved_) SDL_DestroyTexture(curved_);
        curved_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, vp.w, vp.h);
        curvedW_ = vp.w;
        curvedH_ = vp.h;
        if (!curved_) return;  // the frame is shown as drawn
    }
    frame_.resize(static_cast<std::size_t>(vp.w) * static_cast<std::size_t>(vp.h));
    const SDL_Rect area = sdlRect(vp);
    if (SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_ARGB8888, frame_.data(), vp.w * 4) != 0) return;
    for (std::uint32_t& p : frame_) {
        p = 0xff000000u | static_cast<std::uint32_t>(curve_[(p >> 16) & 0xff]) << 16 |
            static_cast<std::uint32_t>(curve_[(p >> 8) & 0xff]) << 8 | curve_[p & 0xff];
    }
    SDL_UpdateTexture(curved_, nullptr, frame_.data(), vp.w * 4);
    SDL_SetTextureBlendMode(curved_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(sdl, curved_, nullptr, &area);
}

present::PixelRect SdlSink::output() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(textures_.renderer(), &w, &h);
    return {0, 0, w, h};
}

void SdlSink::drawItem(const present::DrawItem& item) {
    SDL_Renderer* sdl = textures_.renderer();
    const SDL_Rect dst = sdlRect(item.dst);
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
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(texture, item.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(sdl, texture, &src, &dst);
}

present::SinkResult SdlSink::draw(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan,
                                  present::PixelRect vp, bool show) {
    SDL_Renderer* sdl = textures_.renderer();
    present::SinkResult result;
    bool baseReady = base_ && baseW_ == vp.w && baseH_ == vp.h;
    if (plan.rebuild) {
        if (!base_ || baseW_ != vp.w || baseH_ != vp.h) {
            if (base_) SDL_DestroyTexture(base_);
            base_ = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, vp.w, vp.h);
            baseW_ = vp.w;
            baseH_ = vp.h;
        }
        if (!base_ || SDL_SetRenderTarget(sdl, base_) != 0) {
            result.baseLost = true;
            baseReady = false;
        } else {
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
            SDL_RenderClear(sdl);
            for (std::size_t i : plan.base) drawItem(items[i]);
            SDL_SetRenderTarget(sdl, nullptr);
            result.baseComposed = true;
            baseReady = true;
        }
    }
    if (plan.useBase && !baseReady) result.baseLost = true;

    SDL_RenderSetViewport(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    const SDL_Rect viewport = sdlRect(vp);
    SDL_RenderSetViewport(sdl, &viewport);
    if (plan.useBase && !result.baseLost) {
        const SDL_Rect whole{0, 0, vp.w, vp.h};
        SDL_SetTextureBlendMode(base_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(sdl, base_, nullptr, &whole);
        for (std::size_t i : plan.direct) drawItem(items[i]);
    } else if (plan.useBase) {
        // The base could not be made: everything, directly.
        for (const present::DrawItem& item : items) drawItem(item);
    } else {
        for (std::size_t i : plan.direct) drawItem(items[i]);
    }
    SDL_RenderSetViewport(sdl, nullptr);
    if (gammaOn_) applyGamma(vp);
    if (show) SDL_RenderPresent(sdl);
    return result;
}

bool SdlSink::capture(std::vector<std::uint32_t>& pixels, int& width, int& height) {
    const present::PixelRect out = output();
    width = out.w;
    height = out.h;
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    SDL_RenderSetViewport(textures_.renderer(), nullptr);
    return SDL_RenderReadPixels(textures_.renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

}  // namespace qm::desktop
