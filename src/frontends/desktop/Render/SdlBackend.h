// The desktop's drawing backends for the presentation layer: textures in an SDL
// renderer under handles of their own, pictures rasterised by librsvg on the raster
// pool's threads, texts shaped by Pango, and the sink that shows a frame: the static
// items flattened into one base texture, the changing ones drawn over it.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontends/desktop/Render/DiskCache.h"
#include "frontends/desktop/Render/Raster.h"
#include "frontends/desktop/Render/RasterPool.h"
#include "frontends/desktop/Render/TextRaster.h"
#include "platform/engine/Resources.h"
#include "present/Backend.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace qm::desktop {

// The textures the frames draw, by handle; a handle is never given out twice. Opaque
// pictures are kept in the window's own pixel format, so a software frame copies them
// without converting a pixel.
class SdlTextures {
public:
    explicit SdlTextures(SDL_Renderer* renderer);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // A texture of the raster's pixels; `error` says why when there is none.
    std::optional<present::RasterInfo> upload(const Raster& raster, std::string& error);
    void release(present::RasterHandle handle);
    SDL_Texture* get(present::RasterHandle handle) const;
    SDL_Renderer* renderer() const { return sdl_; }
    // The format opaque textures and the base layer are made in.
    std::uint32_t opaqueFormat() const { return opaqueFormat_; }
    // The software renderer draws into the window's own memory, which keeps the last
    // frame: a frame may then redraw and show only what changed.
    bool keepsFrames() const { return keepsFrames_; }

private:
    SDL_Renderer* sdl_;
    std::uint32_t opaqueFormat_;
    bool keepsFrames_ = false;
    std::unordered_map<present::RasterHandle, SDL_Texture*> textures_;
    present::RasterHandle next_ = 1;
};

class SdlPictures : public present::PictureRaster {
public:
    // The most pixels a frame that does not wait makes into textures (at least one picture).
    static constexpr std::size_t kFrameUploadBytes = 4u << 20;

    SdlPictures(SdlTextures& textures, RasterPool& pool, const Resources& resources)
        : textures_(textures), pool_(pool), resources_(resources) {}
    ~SdlPictures() override;

    std::uint64_t request(const std::string& path, int width, int height) override;
    std::vector<present::PictureDone> collect(Wait wait) override;
    std::size_t inFlight() const override { return pool_.pending() + answered_.size(); }
    void prepare(const std::string& path, int width, int height) override;
    void cancel(std::uint64_t ticket) override;
    void release(present::RasterHandle handle) override { textures_.release(handle); }

private:
    SdlTextures& textures_;
    RasterPool& pool_;
    const Resources& resources_;
    std::deque<present::PictureDone> answered_;           // missing pictures, told at the next collect
    std::unordered_set<std::uint64_t> cancelled_;         // still being drawn, no longer wanted
    std::uint64_t nextMissing_ = std::uint64_t{1} << 62;  // tickets apart from the pool's
};

// Texts laid out by Pango, or read back from the cache on disk where an earlier run laid
// them out with the same fonts, so a start that finds them never loads a font at all.
class SdlTexts : public present::TextRaster {
public:
    SdlTexts(SdlTextures& textures, TextShaper& shaper, DiskCache* cache = nullptr);

    present::TextMetrics measure(const present::TextKey& key) override;
    Laid render(const present::TextKey& key, int boxWidth) override;
    void release(present::RasterHandle handle) override { textures_.release(handle); }
    // Texts laid out by the shaper (not found in the cache) so far.
    std::size_t shaped() const { return shaped_; }

private:
    std::string keyOf(const char* what, const present::TextKey& key, int boxWidth) const;

    SdlTextures& textures_;
    TextShaper& shaper_;
    DiskCache* cache_;
    std::string fonts_;  // what the installed fonts and the shaper are, for the cache's keys
    std::size_t shaped_ = 0;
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
    // Draws the item moved by dx, dy (into the base's canvas).
    void drawItem(const present::DrawItem& item, int dx = 0, int dy = 0);
    void fill(const present::PixelRect& r, std::uint32_t color);
    // Composes the base's canvas, whole or in part; false when it cannot be made here.
    bool compose(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan);
    // The curve over what this frame drew: `regions` of the viewport, in its pixels.
    void applyGamma(present::PixelRect viewport, const std::vector<present::PixelRect>& regions);

    SdlTextures& textures_;
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;     // the texture's size
    present::PixelRect baseShape_;  // the part of it the base was last composed in
    bool gammaOn_ = false;
    std::uint8_t curve_[256] = {};
    std::vector<std::uint32_t> frame_;
    SDL_Texture* curved_ = nullptr;
    int curvedW_ = 0, curvedH_ = 0;
    bool unshown_ = false;  // a frame was drawn and not shown: the next one shows everything
};

}  // namespace qm::desktop
