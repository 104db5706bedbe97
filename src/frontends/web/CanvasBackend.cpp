/*
 * Carries pictures, texts and frames from the presentation layer to the page's JavaScript, mostly
 * as flat arrays of 32-bit integers. Pictures take two steps: a request hands out a ticket, and a
 * later collect returns the finished raster under that ticket, while a picture without a file is
 * answered from a queue here and never reaches the page. Texts are laid out and rasterised within
 * the call, and a frame is packed and drawn in one call.
 */
#include "frontends/web/CanvasBackend.h"

#include <emscripten.h>

#include <string>

// js/canvas.js
extern "C" {
void qm_picture_request(std::uint32_t ticket, const char* url, int width, int height);
// The next finished picture into out[0..5] (ticket, ok, handle, opaque, width, height);
// 0 when none is done by `deadline` (performance.now() milliseconds), unless `atLeastOne`.
int qm_picture_next(double deadline, int atLeastOne, std::int32_t* out);
int qm_pictures_ready();
int qm_pictures_waiting();
void qm_raster_release(std::uint32_t handle);
// Lays the text out: metrics out[0..1] (width, height), then the lines as byte start and
// length pairs from out[2] on, at most `maxLines`; returns the number of lines.
int qm_text_layout(const char* text, int length, int pixelSize, int wrapWidth, int align, int bold, std::int32_t* out,
                   int maxLines);
// Lays the text out as qm_text_layout does, into `layout`, and rasterises it white;
// out[0..3] (width, height, offsetX, offsetY); returns the handle, 0 for a text with
// nothing to show.
std::uint32_t qm_text_render(const char* text, int length, int pixelSize, int wrapWidth, int align, int bold,
                             int boxWidth, std::int32_t* out, std::int32_t* layout, int maxLines);
void qm_canvas_size(std::int32_t* out);
// Returns bit 0: base composed, bit 1: base lost.
int qm_canvas_draw(const std::int32_t* items, int count, const std::int32_t* base, int baseCount,
                   const std::int32_t* direct, int directCount, int useBase, int rebuild, const std::int32_t* dirty,
                   int dirtyCount, int bx, int by, int bw, int bh, int vx, int vy, int vw, int vh, int show);
void qm_canvas_gamma(double exponent);
}

namespace qm::web {

namespace {
// One item is kind, raster, four numbers of src, four of dst, colour and opaque: 1 + 1 + 4 + 4 + 1
// + 1 = 12. Here it only sizes the reservation, but the order pushed in draw() has to match what
// the page reads.
constexpr int kItemFields = 12;  // see qm_canvas_draw in js/canvas.js
// The most lines one layout can report. It sizes layout_ and goes to the page as the limit for its
// writes, so the two must change together.
constexpr int kMaxLines = 256;
}  // namespace

std::uint64_t CanvasPictures::request(const std::string& path, int width, int height) {
    const std::uint64_t ticket = nextTicket_++;
    const std::string url = resources_.pictureFile(path).string();
    // An empty URL means there is no file to ask for. The answer is queued under its ticket, so
    // the caller learns of it through collect() as it does for other pictures.
    if (url.empty()) {
        present::PictureDone done;
        done.ticket = ticket;
        done.missing = true;
        answered_.push_back(done);
        return ticket;
    }
    qm_picture_request(static_cast<std::uint32_t>(ticket), url.c_str(), width, height);
    return ticket;
}

std::vector<present::PictureDone> CanvasPictures::collect(Wait wait) {
    std::vector<present::PictureDone> out(answered_.begin(), answered_.end());
    answered_.clear();
    // With the budget of 6 ms, a call made at 1000 gives the page a deadline of 1006.
    const double deadline = emscripten_get_now() + kCollectBudgetMs;
    // A queued answer already satisfies ForOne, so the page is pressed for a picture only when the
    // queue was empty.
    bool wantOne = wait == Wait::ForOne && out.empty();
    std::int32_t r[6];
    while (qm_picture_next(deadline, wantOne ? 1 : 0, r)) {
        // Once one picture is in, the deadline alone decides; left set, the flag would force
        // further pictures past it.
        wantOne = false;
        present::PictureDone done;
        done.ticket = static_cast<std::uint32_t>(r[0]);
        done.ok = r[1] != 0;
        if (done.ok) {
            done.raster.handle = static_cast<std::uint32_t>(r[2]);
            done.raster.opaque = r[3] != 0;
            done.raster.width = r[4];
            done.raster.height = r[5];
            // Four bytes a pixel: a raster of 200 by 100 counts as 80000.
            done.raster.bytes = static_cast<std::size_t>(r[4]) * static_cast<std::size_t>(r[5]) * 4;
        } else {
            done.error = "the browser could not draw it";
        }
        out.push_back(std::move(done));
    }
    return out;
}

// Queued missing pictures count as well, so a caller that loops until this is zero still collects
// them.
std::size_t CanvasPictures::inFlight() const {
    return answered_.size() + static_cast<std::size_t>(qm_pictures_ready());
}

bool CanvasPictures::waitingForFiles() const { return qm_pictures_waiting() > 0; }

void CanvasPictures::release(present::RasterHandle handle) { qm_raster_release(static_cast<std::uint32_t>(handle)); }

namespace {

// Line i has its start at 2 + 2i and its length right after: the third line (i = 2) is read from
// places 6 and 7. The caller must pass a layout with room for that many lines, since the indexes
// are not checked.
present::TextMetrics metricsOf(const std::vector<std::int32_t>& layout, int lines) {
    present::TextMetrics metrics;
    metrics.width = layout[0];
    metrics.height = layout[1];
    for (int i = 0; i < lines; ++i) {
        metrics.lines.push_back(
            {static_cast<std::size_t>(layout[2 + 2 * i]), static_cast<std::size_t>(layout[3 + 2 * i])});
    }
    return metrics;
}

}  // namespace

present::TextMetrics CanvasTexts::measure(const present::TextKey& key) {
    // 2 + 2 * 256 = 514 places, zeroed each time so that nothing of the previous text's layout
    // remains.
    layout_.assign(2 + 2 * kMaxLines, 0);
    const int lines = qm_text_layout(key.text.data(), static_cast<int>(key.text.size()), key.pixelSize, key.wrapWidth,
                                     static_cast<int>(key.align), key.bold ? 1 : 0, layout_.data(), kMaxLines);
    return metricsOf(layout_, lines);
}

present::TextRaster::Laid CanvasTexts::render(const present::TextKey& key, int boxWidth) {
    Laid laid;
    // One place more than measure() needs, 515 in all: the return value is taken by the handle, so
    // the line count needs a place of its own.
    layout_.assign(2 + 2 * kMaxLines + 1, 0);
    std::int32_t out[4] = {};
    // The line count follows the lines, in the last place.
    const std::uint32_t handle =
        qm_text_render(key.text.data(), static_cast<int>(key.text.size()), key.pixelSize, key.wrapWidth,
                       static_cast<int>(key.align), key.bold ? 1 : 0, boxWidth, out, layout_.data(), kMaxLines);
    laid.metrics = metricsOf(layout_, layout_.back());
    // The metrics are filled in before this return, so a text with nothing to draw still reports
    // its layout.
    if (handle == 0) return laid;
    laid.ok = true;
    laid.raster.handle = handle;
    laid.raster.width = out[0];
    laid.raster.height = out[1];
    laid.raster.offsetX = out[2];
    laid.raster.offsetY = out[3];
    laid.raster.bytes = static_cast<std::size_t>(out[0]) * static_cast<std::size_t>(out[1]) * 4;
    return laid;
}

void CanvasTexts::release(present::RasterHandle handle) { qm_raster_release(static_cast<std::uint32_t>(handle)); }

present::PixelRect CanvasSink::output() const {
    std::int32_t size[2] = {};
    qm_canvas_size(size);
    return {0, 0, size[0], size[1]};
}

present::SinkResult CanvasSink::draw(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan,
                                     present::PixelRect vp, bool show) {
    packed_.clear();
    packed_.reserve(items.size() * kItemFields);
    for (const present::DrawItem& item : items) {
        // The casts keep the bits of handles and colours: a colour of 0xFF000000 crosses as a
        // negative number.
        packed_.insert(packed_.end(),
                       {item.kind == present::DrawItem::Kind::Fill ? 1 : 0, static_cast<std::int32_t>(item.raster),
                        item.src.x, item.src.y, item.src.w, item.src.h, item.dst.x, item.dst.y, item.dst.w, item.dst.h,
                        static_cast<std::int32_t>(item.color), item.opaque ? 1 : 0});
    }
    std::vector<std::int32_t> base(plan.base.begin(), plan.base.end());
    std::vector<std::int32_t> direct(plan.direct.begin(), plan.direct.end());
    std::vector<std::int32_t> dirty;
    // Four integers a rectangle, while the count passed below is of rectangles: two of them give
    // eight integers and a count of 2. Items are counted the same way, not by the length of
    // packed_.
    for (const present::PixelRect& r : plan.baseDirty) dirty.insert(dirty.end(), {r.x, r.y, r.w, r.h});
    // The page draws every frame whole; the damage rectangles are for sinks that keep theirs.
    const present::PixelRect& b = plan.baseRect;
    const int flags = qm_canvas_draw(
        packed_.data(), static_cast<int>(items.size()), base.data(), static_cast<int>(base.size()), direct.data(),
        static_cast<int>(direct.size()), plan.useBase ? 1 : 0, plan.rebuild ? 1 : 0, dirty.data(),
        static_cast<int>(plan.baseDirty.size()), b.x, b.y, b.w, b.h, vp.x, vp.y, vp.w, vp.h, show ? 1 : 0);
    present::SinkResult result;
    result.baseComposed = (flags & 1) != 0;
    result.baseLost = (flags & 2) != 0;
    return result;
}

void CanvasSink::setGamma(float exponent) { qm_canvas_gamma(static_cast<double>(exponent)); }

}  // namespace qm::web
