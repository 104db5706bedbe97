// The doors from the presentation layer to a front end: what it asks a backend to
// rasterise, lay out, draw, play, remember and tell the time by. The desktop implements
// them on SDL, Cairo, Pango, librsvg and SDL_mixer, the browser on canvas and Web Audio;
// the presentation layer sees nothing else of either.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Widgets.h"
#include "present/Compositor.h"
#include "present/DrawItem.h"
#include "present/PlayerOptions.h"

namespace qm::present {

// What a backend made of a picture or a text.
struct RasterInfo {
    RasterHandle handle = kNoRaster;
    int width = 0, height = 0;  // the raster's own pixels
    bool opaque = false;        // every pixel is opaque
    // A picture cut to its visible part: where that part sits in the whole picture. A
    // text: where the raster's top-left corner sits from its box's top-left corner.
    int offsetX = 0, offsetY = 0;
    int fullWidth = 0, fullHeight = 0;  // a picture: the whole picture's size; 0 for the raster's
    std::size_t bytes = 0;              // what the backend holds for it
};

// A finished picture request.
struct PictureDone {
    std::uint64_t ticket = 0;
    bool ok = false;
    RasterInfo raster;     // when ok
    bool missing = false;  // there is no such picture: the empty picture, an error nowhere
    std::string error;     // why a picture that exists could not be drawn
};

// Pictures at exact pixel sizes, made off the frame loop (worker threads on the desktop,
// the browser's own decoder on the web) and held by the backend.
class PictureRaster {
public:
    enum class Wait { No, ForOne };

    virtual ~PictureRaster() = default;
    // Starts rasterising the picture at `path` to exactly width x height pixels and returns
    // at once; the outcome comes from collect() under the ticket returned, never from here.
    virtual std::uint64_t request(const std::string& path, int width, int height) = 0;
    // The requests finished since the last call, in the order they finished. ForOne blocks
    // until at least one has finished or none is in flight, so a caller that takes each
    // raster as it arrives never holds them all at once.
    virtual std::vector<PictureDone> collect(Wait wait) = 0;
    // Requests not yet collected.
    virtual std::size_t inFlight() const = 0;
    // The picture may be asked for later: make that request fast if the front end can (the
    // desktop rasterises it into its cache on disk, when nothing else is to be done). Holds
    // nothing and answers nothing; by default it does nothing.
    virtual void prepare(const std::string& path, int width, int height) {
        (void)path;
        (void)width;
        (void)height;
    }
    // Nothing draws this raster any more; the backend may free it. Its handle is not reused.
    virtual void release(RasterHandle handle) = 0;
    // The request is no longer wanted: the backend may drop it, and its outcome may or may
    // not come from collect() (a raster that comes is released by the caller as ever).
    virtual void cancel(std::uint64_t ticket) { (void)ticket; }
};

// A text in a style: the same key always lays out the same way.
struct TextKey {
    std::string text;
    int pixelSize = 0;   // the font's size in output pixels
    int wrapWidth = -1;  // output pixels; -1 for no wrapping
    TextAlign align = TextAlign::Left;
    bool bold = false;
    friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
};

// A laid-out text's size in output pixels and where its lines break.
struct TextLine {
    std::size_t start = 0;  // in bytes of the text
    std::size_t length = 0;
};
struct TextMetrics {
    int width = 0, height = 0;
    std::vector<TextLine> lines;
};

// A measured text as a raster of exactly its measured size, placed in its box as a
// backend places its lines (aligned in the wrap width, or in `boxWidth` unwrapped): what
// a report stands in for a text it does not rasterise.
RasterInfo measuredText(const TextKey& key, const TextMetrics& metrics, int boxWidth);

// Text laid out by the front end's own shaper (Pango, canvas), with font fallback for
// every script the game speaks, rasterised white: a draw item's colour tints it.
class TextRaster {
public:
    struct Laid {
        bool ok = false;  // false for a text with nothing to show
        RasterInfo raster;
        TextMetrics metrics;
    };

    virtual ~TextRaster() = default;
    // Lays the text out and measures it without rasterising it.
    virtual TextMetrics measure(const TextKey& key) = 0;
    // Lays out and rasterises now; `boxWidth` (output pixels) aligns an unwrapped line.
    virtual Laid render(const TextKey& key, int boxWidth) = 0;
    virtual void release(RasterHandle handle) = 0;
};

// What a sink did with a frame.
struct SinkResult {
    bool baseComposed = false;  // the base layer was composed again
    bool baseLost = false;      // no base layer can be made here: plan without one from now on
};

// Where frames are shown. The plan says which items are static, flattened into the
// backend's base layer, and which change and are drawn over it every frame.
class DrawSink {
public:
    virtual ~DrawSink() = default;
    // The output's size in pixels (a window's drawable, a canvas at the device pixel ratio).
    virtual PixelRect output() const = 0;
    // Draws `items` (in pixels of `viewport`, which lies in the output) following `plan`;
    // shows the result unless `show` is false (a capture reads it first).
    virtual SinkResult draw(const std::vector<DrawItem>& items, const CompositorPlan& plan, PixelRect viewport,
                            bool show) = 0;
    // Every frame drawn from now on is shown through this gamma curve: each colour channel
    // c in 0..1 becomes c^exponent, over the whole finished frame (1 leaves it as drawn). A
    // canvas does it with an SVG feComponentTransfer filter of type "gamma".
    virtual void setGamma(float exponent) = 0;
};

// The window or the page as a whole: whether it fills the screen. A browser allows the
// change only inside a tap's or key's own handler, which is where the options ask for it.
class Display {
public:
    virtual ~Display() = default;
    virtual bool fullscreen() const = 0;
    virtual void setFullscreen(bool on) = 0;
};

// The speakers: every sound the game asks for, on the bus its player is tagged with.
class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A one-shot, a restart of the player's main voice, or a stop (the engine's request).
    virtual void play(const PlayRecord& record, AudioBus bus) = 0;
    // The player is gone: whatever it sounds stops.
    virtual void forget(std::uint64_t playerId) = 0;
    // 0..100 each; master scales both buses. Sounding voices follow at once.
    virtual void setVolumes(int master, int music, int effects) = 0;
    virtual void setPaused(bool paused) = 0;
    // The clips the new scene may play: made ready now; the others may go unless sounding.
    virtual void keepClips(const std::vector<std::string>& clips) = 0;
};

// Where the player's options are remembered (a file on the desktop, localStorage on the web).
class OptionsKeeper {
public:
    virtual ~OptionsKeeper() = default;
    // Written before returning where the medium allows, so a crash later loses nothing.
    virtual void keep(const PlayerOptions& options) = 0;
};

// Real time, for what lasts a while on the screen whatever the game's clock does.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    // Seconds since some fixed start; never goes back.
    virtual double now() const = 0;
};

}  // namespace qm::present
