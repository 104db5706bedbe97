// Turns the scene tree into the frame's draw items in the engine's drawing order (by
// layer, then children over their parents and later siblings over earlier ones), and
// plays the animations the scene builders tag: a door slide goes up out of its rectangle
// while its flag is set and down while not; a transcript slide moves between shut, only
// its tab showing, and open; a flicker rolls and flickers from its first play on while its
// picture is enabled. With reduced flashing the flicker breathes gently instead (under
// three flashes a second) and a softened picture fades in and out instead of snapping;
// the game's own timings are the same either way. A lunge zooms its picture in with a
// shake and a flash (softened with reduced flashing) from each time it shows; a marked
// button is outlined; a scrolling text is cut to its box, moved by its offset and given a
// scroll bar; a hidden control's dead face is still drawn, unlit. Any other text too big
// for its box is drawn smaller, down to a readable least size. Dropdowns, toggles and
// sliders get plain first-pass visuals. Asked to, it notes every item in a layout report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "present/Backend.h"
#include "present/DrawItem.h"
#include "present/LayoutReport.h"
#include "present/Scrolling.h"

namespace qm::present {

// Where the drawer gets its rasters: the frame's caches.
class RasterSource {
public:
    virtual ~RasterSource() = default;
    // The picture at this pixel size, or nothing yet (being drawn, or missing).
    virtual std::optional<RasterInfo> picture(const SceneObject& owner, const std::string& path, int width,
                                              int height) = 0;
    virtual std::optional<RasterInfo> text(const TextKey& key, int boxWidth) = 0;
    // Where the text's lines break, once it has been asked for; nullopt when not known.
    virtual std::optional<TextMetrics> layout(const TextKey&) { return std::nullopt; }
    // The text's laid-out size and lines, rasterising nothing.
    virtual TextMetrics measure(const TextKey& key) = 0;
};

struct DrawContext {
    float scale = 1;        // logical pixels to viewport pixels
    float rasterScale = 1;  // the scale textures are made at (differs while a resize settles)
    double gameTime = 0;
    const SceneObject* pressed = nullptr;  // the button held down under the pointer
    LayoutReport* layout = nullptr;        // when set, every item drawn is noted here too
};

class SceneDrawer {
public:
    static constexpr double kDoorSeconds = 0.3;
    static constexpr double kTranscriptSeconds = 0.3;
    static constexpr float kTranscriptTab = 64;  // logical pixels left showing when shut
    static constexpr double kDarkFadeSeconds = 0.15;
    static constexpr double kCalmNoiseHz = 1.5;   // the noise's pulses a second with reduced flashing
    static constexpr double kLungeSeconds = 0.3;  // the zoom and the shake
    static constexpr float kLungeFrom = 0.55f;    // how big the picture starts, of its full size
    static constexpr float kLungeShake = 36;      // logical pixels at the start, dying away
    static constexpr double kFlashSeconds = 0.25;
    static constexpr double kCalmFlashSeconds = 0.6;  // with reduced flashing: a soft swell instead
    static constexpr float kDeadShade = 0.45f;        // how much light a dead control's face keeps

    void setReducedFlashing(bool on) { reducedFlashing_ = on; }
    bool reducedFlashing() const { return reducedFlashing_; }
    // Whether a picture is softened: with reduced flashing it fades instead of snapping.
    static bool fadesWithBlinks(const SceneObject& object);
    // With reduced flashing: how much of a softened picture shows (0..1); nullopt otherwise.
    std::optional<float> darkness(const SceneObject& object) const;

    // A new scene: no animation or scroll carries over.
    void reset() {
        anims_.clear();
        darkness_.clear();
        scrolls_.reset();
    }
    // Moves every animation on by `dt` seconds of game time.
    void advance(const SceneObject& root, double dt);
    void collect(const SceneObject& root, const DrawContext& context, RasterSource& textures,
                 std::vector<DrawItem>& out);

    // Where an animated object is: 1 fully open, 0 closed or shut; nullopt when it has none.
    std::optional<float> openness(const SceneObject& object) const;
    // The scrolling texts: their offsets and where the last frame showed them.
    ScrollState& scrolls() { return scrolls_; }
    const ScrollState& scrolls() const { return scrolls_; }
    // How bright a lunge's flash is now (0..1); 0 when it has none or its flash is over.
    float flash(const SceneObject& object) const;
    // How far the last frame collected had the camera move the world, in viewport pixels:
    // the world items' dst hold it (DrawItem::world).
    PixelPoint pan() const { return pan_; }

private:
    struct Anim {
        float door = -1;        // 1 open (slid up out of sight), 0 closed
        float transcript = -1;  // 1 open, 0 shut
        double shown = -1;      // a lunge: seconds of game time since it showed
    };
    struct Frame {
        int shiftY = 0;  // pixels the subtree is moved up by a slide
        std::optional<PixelRect> clip;
    };
    struct Placed {
        PixelRect box;                  // the object's rectangle, slid
        std::optional<PixelRect> clip;  // what its own and its children's drawing is cut to
    };

    void place(const SceneObject& object, const Frame& frame, const DrawContext& context);
    // The object's rectangle in viewport pixels, moved up by `shiftY`; an object of the
    // world lies at its rounded place in the world plus the pan, so it pans by whole pixels.
    PixelRect boxOf(const SceneObject& object, float scale, int shiftY) const;
    struct Pending {  // drawn at its layer though hidden: a darkness fading out, a dead face
        const SceneObject* object = nullptr;
        Placed where;
        bool dead = false;
    };

    void emit(const SceneObject& object, const Placed& where, const DrawContext& context, RasterSource& textures,
              std::vector<DrawItem>& out, float alpha = 1, bool dead = false);
    void emitParts(const SceneObject& object, const Placed& where, const DrawContext& context, RasterSource& textures,
                   std::vector<DrawItem>& out, float alpha, bool dead);
    void advanceOne(const SceneObject& object, double dt);
    // The looks (SceneLooks.cpp).
    void placeDead(const SceneObject& object, const Frame& frame, const DrawContext& context);
    PixelRect lunged(const SceneObject& object, PixelRect box, const DrawContext& context) const;
    void emitFlash(const SceneObject& object, const Placed& where, std::vector<DrawItem>& out) const;
    void emitMark(const SceneObject& object, const Placed& where, const DrawContext& context,
                  std::vector<DrawItem>& out) const;
    using TextNotes = std::vector<std::pair<std::size_t, LayoutItem>>;  // the report's, by item
    void emitScrolling(const SceneObject& object, const Placed& where, const DrawContext& context,
                       RasterSource& textures, std::vector<DrawItem>& out, TextNotes& notes);
    // Notes the items `object` added from `first` on in the layout report; `texts` has the
    // texts' notes by item.
    void note(const SceneObject& object, std::size_t first, TextNotes& texts, const DrawContext& context,
              const std::vector<DrawItem>& out);

    std::unordered_map<const SceneObject*, Anim> anims_;
    std::unordered_map<const SceneObject*, Placed> placed_;  // this frame's, kept for its buckets
    bool reducedFlashing_ = false;
    std::unordered_map<const SceneObject*, float> darkness_;  // softened pictures shown, 0..1
    std::vector<Pending> pending_;                            // hidden, still drawn this frame
    ScrollState scrolls_;
    PixelPoint pan_;
    Vec2 worldOrigin_;  // where the camera shows the world's origin, in logical pixels
    bool hasCamera_ = false;
};

// A text as it is drawn: its layout, the box width it aligns in (output pixels), its
// font size and laid-out size in logical pixels, and how far down its box it starts (a
// shrunk line keeps the middle of the line it was made for).
struct ShownText {
    TextKey key;
    int boxWidth = 0;
    float size = 0;
    Vec2 measured;
    float down = 0;
};

// The least a text is shrunk to: a share of its own size, and never below a size that
// still reads at 720 lines.
inline constexpr float kMinTextShare = 0.6f;
inline constexpr float kMinTextSize = 18;

// Lays `text` out to fit a box of `box` logical pixels (wrapping at its width when `wrap`
// is set): at `size` when it fits, else at the largest smaller size that fits, never
// below the least size (where it may still spill).
ShownText fitText(RasterSource& measure, const std::string& text, float size, TextAlign align, bool bold, bool wrap,
                  Vec2 box, float rasterScale);

// The layouts of an object (its text, a dropdown's entry) at this raster scale, shown
// or not: what the renderer lays out before a scene's first frame and keeps meanwhile.
// A text that scrolls keeps its size, however long it is.
void textsOf(const SceneObject& object, float rasterScale, RasterSource& measure, std::vector<ShownText>& out);

// Appends a texture item, cut to `clip` if given; nothing when nothing is left. True
// when an item was added.
bool pushTexture(std::vector<DrawItem>& out, std::uint64_t id, const RasterInfo& texture, PixelRect src, PixelRect dst,
                 std::uint32_t color, const std::optional<PixelRect>& clip);
bool pushFill(std::vector<DrawItem>& out, std::uint64_t id, PixelRect dst, std::uint32_t color,
              const std::optional<PixelRect>& clip);
// A rectangle of viewport pixels on the logical screen.
Rect logicalRect(PixelRect r, float scale);
std::uint32_t packColor(const Color& c);
std::uint64_t partId(const void* object, unsigned part);

}  // namespace qm::present
