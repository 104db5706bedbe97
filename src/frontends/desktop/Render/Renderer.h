// Draws the scene tree into an SDL renderer. Pictures are SVG files rasterised at the
// output size on worker threads - a scene's pictures all before its first frame, a
// picture that a script switches to while its old one stays on screen - and kept as
// textures; texts are Pango layouts kept until their text, size or width changes. What
// does not change is flattened into one base layer (see Compositor), and a frame that
// looks like the last one is not drawn at all.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "frontends/desktop/Letterbox.h"
#include "frontends/desktop/Render/Compositor.h"
#include "frontends/desktop/Render/DrawList.h"
#include "frontends/desktop/Render/RasterPool.h"
#include "frontends/desktop/Render/TextRaster.h"

struct SDL_Renderer;

namespace qm::desktop {

// The options panel as it is to be drawn.
struct OptionsView {
    std::vector<std::string> names, values;  // one each per row
    int selected = 0;
};

// What the desktop draws over the scene.
struct Overlay {
    std::optional<Rect> focus;             // the keyboard focus, in logical pixels
    const SceneObject* pressed = nullptr;  // the button held down under the pointer
    std::string help;                      // the key help, over everything, when set
    std::string hint;                      // a small line at the bottom right, when set
    std::string notice;                    // a short message over the bottom centre, when set
    std::string caption;                   // a sound's caption along the bottom, when set
    bool optionsButton = false;            // the "Options" entry over the main menu
    std::optional<OptionsView> options;    // the options panel, when open
    bool warning = false;                  // the first-start warning, until dismissed
    std::vector<Rect> banners;             // house banners on the screen
    bool card = false;                     // the house full-screen advertisement is up
    Rect cardClose;                        // its close button
};

struct FrameStats {
    int rasterised = 0;  // pictures rasterised for this frame (finished and uploaded)
    int laidOut = 0;     // text layouts made for this frame
    bool baseComposed = false;
    bool drawn = false;  // false: the frame looked like the last one and was skipped
    int items = 0;       // items the scene gave
    int drawnItems = 0;  // items drawn over the base (or all, without one)
};

struct RenderTotals {
    std::uint64_t rasterised = 0;
    std::uint64_t laidOut = 0;
    std::uint64_t baseComposed = 0;
    std::uint64_t framesDrawn = 0;
    std::uint64_t framesSkipped = 0;
    std::size_t textureBytes = 0;  // held now
};

class Renderer : private TextureSource {
public:
    Renderer(SDL_Renderer* renderer, const Resources& resources, TextShaper& shaper, RasterPool& pool,
             std::ostream& err);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Every picture path there is. A picture in a small folder (a camera's rooms) comes
    // with its siblings at the same size when a scene is prefetched, so a script that
    // switches between them never waits for one.
    void setCatalogue(std::vector<std::string> pictures);

    // A scene has been built: forget the old one's animations and layers, and rasterise
    // every picture and lay out every text the new one has, hidden ones included.
    void sceneStarted(const SceneObject& root);
    // Plays the flag-driven animations on by `dt` seconds of game time.
    void advance(const SceneObject& root, double dt) { drawer_.advance(root, dt); }
    // The static and the doorway blinks as gentle fades (an option); the game is unchanged.
    void setReducedFlashing(bool on) { drawer_.setReducedFlashing(on); }
    // Draws the frame unless it looks like the last one; false when it was skipped.
    bool draw(const SceneObject* root, const Overlay& overlay, double gameTime, bool present = true);
    // The window was uncovered or its contents lost: draw the next frame in full.
    void invalidate();
    // Waits for every picture still being rasterised and takes it in.
    void finishPending();
    // The whole output as 0xAARRGGBB rows, as last drawn (call before presenting).
    bool capture(std::vector<std::uint32_t>& pixels, int& width, int& height);

    const Letterbox& letterbox() const { return letterbox_; }
    const FrameStats& lastFrame() const { return stats_; }
    const RenderTotals& totals() const { return totals_; }
    std::optional<float> openness(const SceneObject& object) const { return drawer_.openness(object); }

private:
    struct PictureKey {
        std::string path;
        int width = 0, height = 0;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    struct PictureKeyHash {
        std::size_t operator()(const PictureKey& k) const;
    };
    enum class State { Pending, Ready, Failed };
    struct PictureEntry {
        State state = State::Pending;
        TextureInfo info;
        std::uint64_t ticket = 0;
        std::uint64_t lastUsed = 0;
    };
    struct TextEntry {
        std::optional<TextureInfo> info;  // none for a text with nothing to show
        std::uint64_t lastUsed = 0;
    };

    std::optional<TextureInfo> picture(const SceneObject& owner, const std::string& path, int width,
                                       int height) override;
    std::optional<TextureInfo> text(const TextKey& key, int boxWidth) override;

    void updateOutput(const SceneObject* root);
    void prefetch(const SceneObject& root);
    void requestPicture(const PictureKey& key);
    void takeFinished(bool wait = false);
    std::optional<TextureInfo> upload(const Raster& raster);
    void release(const TextureInfo& info);
    void evictUnused(std::uint64_t olderThan);
    void addOverlay(const Overlay& overlay);
    void drawItem(const DrawItem& item);

    SDL_Renderer* sdl_;
    const Resources& resources_;
    TextShaper& shaper_;
    RasterPool& pool_;
    std::ostream& err_;

    Letterbox letterbox_;
    int outputW_ = 0, outputH_ = 0;
    float rasterScale_ = 0;
    int settleFrames_ = 0;
    bool forceRedraw_ = true;

    std::unordered_map<PictureKey, PictureEntry, PictureKeyHash> pictures_;
    std::unordered_map<std::uint64_t, PictureKey> inFlight_;
    std::unordered_map<const SceneObject*, PictureKey> lastShown_;
    std::unordered_map<std::string, std::vector<std::string>> folders_;  // folder -> its pictures
    std::unordered_map<TextKey, TextEntry, TextKeyHash> texts_;
    std::uint64_t nextSerial_ = 1;

    SceneDrawer drawer_;
    Compositor compositor_;
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;
    bool targetsWork_ = true;
    std::vector<DrawItem> items_;

    std::uint64_t frame_ = 0;
    FrameStats stats_;
    RenderTotals totals_;
};

}  // namespace qm::desktop
