// What the player sees, frame by frame: the scene's draw items and the layers over them
// (focus, notices, captions, banners, the advertisement card, the warning, options and
// help), in output pixels of the letterboxed viewport. Pictures are asked of the backend
// at the output size - a scene's pictures all before its first frame, a picture that a
// script switches to while its old one stays on screen - and kept; texts are laid out
// once and kept until their text, size or width changes. The compositor says what is
// static, so the sink can flatten it, and a frame that looks like the last is not drawn.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "present/Backend.h"
#include "present/Compositor.h"
#include "present/LayoutReport.h"
#include "present/Letterbox.h"
#include "present/SceneDrawer.h"

namespace qm::present {

// The options panel as it is to be drawn.
struct OptionsView {
    struct Row {
        std::string name, value;
        bool steps = false;   // drawn with − and +
        bool enabled = true;  // can be changed now; dimmed otherwise
    };
    std::vector<Row> rows;
    int selected = 0;
};

// A box or a text that a layer draws for itself, in logical pixels.
struct OverlayShape {
    Rect rect;
    std::uint32_t color = 0;  // the box's fill, or the text's colour
    std::string text;         // empty: a filled box
    float size = 0;           // the text's size
    TextAlign align = TextAlign::Center;
};

// What is drawn over the scene.
struct Overlay {
    std::optional<Rect> focus;             // the keyboard focus, in logical pixels
    const SceneObject* pressed = nullptr;  // the button held down under the pointer
    std::string help;                      // the key help, over everything, when set
    std::string hint;                      // a small line at the bottom right, when set
    std::string notice;                    // a short message, when set...
    Rect noticeBox{560, 900, 800, 90};     // ...here: the bottom centre, else clear of every control
    std::string caption;                   // a sound's caption along the bottom, when set
    Rect captionBox{460, 996, 1000, 64};   // where it goes: clear of every control
    std::string titleCard;                 // the words of a night's card, when set
    float titleCardAlpha = 0;              // how much of it shows, 0..1
    std::vector<OverlayShape> panel;       // a layer's own panel (the pause menu), under the rest
    std::optional<OptionsView> options;    // the options panel, when open
    bool warning = false;                  // the first-start warning, until dismissed
    std::vector<Rect> banners;             // house banners on the screen
    bool card = false;                     // the house full-screen advertisement is up
    Rect cardClose;                        // its close button
};

struct FrameStats {
    int rasterised = 0;  // pictures rasterised for this frame (finished and taken in)
    int prefetched = 0;  // pictures taken in ahead of need
    int laidOut = 0;     // text layouts made for this frame
    bool baseComposed = false;
    bool drawn = false;       // false: the frame looked like the last one and was skipped
    int items = 0;            // items the scene gave
    int drawnItems = 0;       // items drawn over the base (or all, without one)
    bool full = false;        // drawn in full, not only where it changed
    long long drawnArea = 0;  // viewport pixels drawn
};

struct RenderTotals {
    std::uint64_t rasterised = 0;
    std::uint64_t prefetched = 0;
    std::uint64_t laidOut = 0;
    std::uint64_t baseComposed = 0;
    std::uint64_t framesDrawn = 0;
    std::uint64_t framesSkipped = 0;
    std::size_t rasterBytes = 0;  // held by the backend now
};

// How many bytes of pictures a screen holds at most: `base` plus `screens` viewports'
// worth, four bytes a pixel. Beyond it the pictures least likely to show again soon go,
// and what may show later is only prepared (PictureRaster::prepare). Unlimited unless set.
struct PictureBudget {
    std::size_t base = SIZE_MAX;
    double screens = 0;
    std::size_t bytes(const PixelRect& viewport) const;
};

class Screen : private RasterSource {
public:
    Screen(PictureRaster& pictures, TextRaster& texts, DrawSink& sink, std::ostream& err);
    ~Screen() override;
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Every picture path there is. A picture in a small folder that no other object shows
    // (a camera's rooms) comes with its siblings at the same size, so a script that
    // switches between them never waits for one.
    void setCatalogue(std::vector<std::string> pictures);
    void setBudget(PictureBudget budget) { budget_ = budget; }
    std::size_t budgetBytes() const { return budget_.bytes(letterbox_.viewport()); }
    std::size_t pictureBytes() const { return pictureBytes_; }

    // How a scene's first frame waits: for every picture asked for, or (the game's first
    // frame) only for what it shows, the rest arriving behind it.
    enum class Start { Full, Quick };
    // A scene has been built: forget the old one's animations and layers, lay out every
    // text it has and rasterise its pictures, hidden ones included, most likely to show
    // first, as many as the budget holds (the rest are prepared).
    void sceneStarted(const SceneObject& root, Start start = Start::Full);
    // Plays the tagged animations on by `dt` seconds of game time.
    void advance(const SceneObject& root, double dt) { drawer_.advance(root, dt); }
    // The flicker and the softened pictures as gentle fades (an option); the game is unchanged.
    void setReducedFlashing(bool on) { drawer_.setReducedFlashing(on); }
    // Draws the frame unless it looks like the last one; false when it was skipped.
    bool draw(const SceneObject* root, const Overlay& overlay, double gameTime, bool show = true);
    // The output was uncovered or its contents lost: draw the next frame in full.
    void invalidate();
    // Waits for every picture still being rasterised and takes it in.
    void finishPending();
    // Pictures asked for and not yet taken in.
    std::size_t picturesInFlight() const { return inFlight_.size(); }

    // The letterbox of the output, in its pixels.
    const Letterbox& letterbox() const { return letterbox_; }
    // The scale pictures and texts are made at (lags behind a resize until it settles).
    float rasterScale() const { return rasterScale_; }
    const FrameStats& lastFrame() const { return stats_; }
    const RenderTotals& totals() const { return totals_; }
    std::optional<float> openness(const SceneObject& object) const { return drawer_.openness(object); }
    ScrollState& scrolls() { return drawer_.scrolls(); }
    // The frame as it would be drawn now, item by item in drawing order (see LayoutReport.h):
    // pictures by their boxes, texts measured; nothing is rasterised or drawn.
    LayoutReport report(const SceneObject* root, const Overlay& overlay, double gameTime);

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
    // How soon a picture may show: now, one step away (its object or a panel over it
    // shown, the picture switched to or on), or further.
    enum Rank : int { kShown, kSoon, kLater };
    struct PictureEntry {
        State state = State::Pending;
        RasterInfo info;
        std::uint64_t ticket = 0;
        std::uint64_t lastUsed = 0;
        std::size_t estimate = 0;  // bytes, while pending
        int rank = kLater;
        std::size_t order = 0;  // where it stood among what the scene wants, likeliest first
        bool ahead = false;     // asked for before anything showed it
    };
    struct Wanted {
        PictureKey key;
        int rank = kLater;
        long long area = 0;
        bool panel = false;  // its object holds others
    };
    struct TextEntry {
        std::optional<RasterInfo> info;  // none for a text with nothing to show
        std::uint64_t lastUsed = 0;
    };
    struct MeasureEntry {
        TextMetrics metrics;
        std::uint64_t lastUsed = 0;
    };

    std::optional<RasterInfo> picture(const SceneObject& owner, const std::string& path, int width,
                                      int height) override;
    std::optional<RasterInfo> text(const TextKey& key, int boxWidth) override;
    std::optional<TextMetrics> layout(const TextKey& key) override;
    TextMetrics measure(const TextKey& key) override;
    bool pictureFailed(const std::string& path, int width, int height) const;
    class Measuring;

    void updateOutput(const SceneObject* root);
    void prefetch(const SceneObject& root, Start start = Start::Full);
    // Every picture of the tree by how soon it may show, the likeliest first.
    std::vector<Wanted> wanted(const SceneObject& root) const;
    // Asks for what the budget holds of `wanted`, in order, making room from what is less
    // likely to show; prepares the rest. Nothing is waited for.
    void fetch(const std::vector<Wanted>& wanted);
    bool makeRoom(std::size_t bytes, int rank);
    void trimToBudget();
    void drop(std::unordered_map<PictureKey, PictureEntry, PictureKeyHash>::iterator it);
    void requestPicture(const PictureKey& key, std::size_t estimate = 0);
    void takeFinished(PictureRaster::Wait wait = PictureRaster::Wait::No);
    void finishInFlight();
    void release(const RasterInfo& info, TextRaster* texts);
    void evictUnused(std::uint64_t olderThan);
    void addOverlay(const Overlay& overlay, RasterSource& source, std::vector<DrawItem>& out, LayoutReport* layout);

    PictureRaster& pictures_;
    TextRaster& texts_;
    DrawSink& sink_;
    std::ostream& err_;

    Letterbox letterbox_;
    PixelRect output_;
    float rasterScale_ = 0;
    int settleFrames_ = 0;

    std::unordered_map<PictureKey, PictureEntry, PictureKeyHash> pictureCache_;
    std::unordered_map<std::uint64_t, PictureKey> inFlight_;
    std::unordered_map<const SceneObject*, PictureKey> lastShown_;
    std::unordered_map<std::string, std::vector<std::string>> folders_;  // folder -> its pictures
    std::unordered_map<TextKey, TextEntry, TextKeyHash> textCache_;
    std::unordered_map<TextKey, MeasureEntry, TextKeyHash> measureCache_;  // laid out, not rasterised

    SceneDrawer drawer_;
    Compositor compositor_;
    bool baseWorks_ = true;
    std::vector<DrawItem> items_;

    std::uint64_t frame_ = 0;
    FrameStats stats_;
    RenderTotals totals_;
    PictureBudget budget_;
    std::size_t pictureBytes_ = 0;                                            // held, and estimated for what is pending
    std::unordered_map<PictureKey, std::size_t, PictureKeyHash> knownBytes_;  // what a picture took when held
};

}  // namespace qm::present
