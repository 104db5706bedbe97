// The desktop's drawing backends for the presentation layer: textures in an SDL
// renderer under handles of their own, pictures rasterised by librsvg on the raster
// pool's threads, texts shaped by Pango, and the sink that shows a frame: the static
// items flattened into one base texture, the changing ones drawn over it.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "frontends/desktop/Render/Raster.h"
#include "frontends/desktop/Render/RasterPool.h"
#include "frontends/desktop/Render/TextRaster.h"
#include "platform/engine/Resources.h"
#include "present/Backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qm::desktop {

// The textures the frames draw, by handle; a handle is never given out twice.
class SdlTextures {
public:
    explicit SdlTextures(SDL_Renderer* renderer) : sdl_(renderer) {}
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // A texture of the raster's pixels; `error` says why when there is none.
    std::optional<present::RasterInfo> upload(const Raster& raster, std::string& error);
    void release(present::RasterHandle handle);
    SDL_Texture* get(present::RasterHandle handle) const;
    SDL_Renderer* renderer() const { return sdl_; }

private:
    SDL_Renderer* sdl_;
    std::unordered_map<present::RasterHandle, SDL_Texture*> textures_;
    present::RasterHandle next_ = 1;
};

class SdlPictures : public present::PictureRaster {
public:
    SdlPictures(SdlTextures& textures, RasterPool& pool, const Resources& resources)
        : textures_(textures), pool_(pool), resources_(resources) {}
    ~SdlPictures() override;

    std::uint64_t request(const std::string& path, int width, int height) override;
    std::vector<present::PictureDone> collect(Wait wait) override;
    std::size_t inFlight() const override { return pool_.pending() + answered_.size(); }
    void release(present::RasterHandle handle) override { textures_.release(handle); }

private:
    SdlTextures& textures_;
    RasterPool& pool_;
    const Resources& resources_;
    std::deque<present::PictureDone> answered_;           // missing pictures, told at the next collect
    std::uint64_t nextMissing_ = std::uint64_t{1} << 62;  // tickets apart from the pool's
};

class SdlTexts : public present::TextRaster {
public:
    SdlTexts(SdlTextures& textures, TextShaper& shaper) : textures_(textures), shaper_(shaper) {}

    present::TextMetrics measure(const present::TextKey& key) override { return shaper_.measure(key); }
    Laid render(const present::TextKey& key, int boxWidth) override;
    void release(present::RasterHandle handle) override { textures_.release(handle); }

private:
    SdlTextures& textures_;
    TextShaper& shaper_;
};

class SdlSink : public present::DrawSink {
public:
    explicit SdlSink(SdlTextures& textures) : textures_(textures) {}
    ~SdlSink() override;

    present::PixelRect output() const override;
    present::SinkResult draw(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan,
                             present::PixelRect viewport, bool show) override;
    // Read back, curved through a table and drawn again: a few milliseconds a drawn frame,
    // and only while the exponent is not 1.
    void setGamma(float exponent) override;
    // The whole output as 0xAARRGGBB rows, as last drawn (before it was shown).
    bool capture(std::vector<std::uint32_t>& pixels, int& width, int& height);

private:
    void drawItem(const present::DrawItem& item);
    void applyGamma(present::PixelRect viewport);

    SdlTextures& textures_;
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;
    bool gammaOn_ = false;
    std::uint8_t curve_[256] = {};
    std::vector<std::uint32_t> frame_;
    SDL_Texture* curved_ = nullptr;
    int curvedW_ = 0, curvedH_ = 0;
};

}  // namespace qm::desktop
