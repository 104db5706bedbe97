// The presentation layer's drawing doors in a browser: pictures are the SVG files,
// rasterised by the browser itself at the asked pixel size; texts are laid out and drawn
// with canvas and the shipped web fonts, lines broken by Intl.Segmenter; frames go to the
// page's canvas, the static items flattened into a base canvas. The JavaScript side is
// js/canvas.js; rasters live there, named by handle.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "platform/engine/Resources.h"
#include "present/Backend.h"

namespace qm::web {

class CanvasPictures final : public present::PictureRaster {
public:
    // How long one collect(No) rasterises before it hands back what it has, so a frame
    // that takes in a new picture is not held up long.
    static constexpr double kCollectBudgetMs = 6;

    explicit CanvasPictures(const Resources& resources) : resources_(resources) {}

    std::uint64_t request(const std::string& path, int width, int height) override;
    // Finishes only requests whose SVG file has arrived: the page cannot wait for the
    // network inside a call. ForOne waits for nothing when every request still waits for
    // its file, and inFlight() counts what can finish now, so a caller that takes pictures
    // until none is in flight never spins; waitingForFiles() says what is still coming.
    std::vector<present::PictureDone> collect(Wait wait) override;
    std::size_t inFlight() const override;
    void release(present::RasterHandle handle) override;
    bool waitingForFiles() const;

private:
    const Resources& resources_;
    std::deque<present::PictureDone> answered_;  // missing pictures, answered at once
    std::uint64_t nextTicket_ = 1;
};

class CanvasTexts final : public present::TextRaster {
public:
    present::TextMetrics measure(const present::TextKey& key) override;
    Laid render(const present::TextKey& key, int boxWidth) override;
    void release(present::RasterHandle handle) override;

private:
    std::vector<std::int32_t> layout_;  // what the page wrote of the last layout, reused
};

class CanvasSink final : public present::DrawSink {
public:
    present::PixelRect output() const override;
    present::SinkResult draw(const std::vector<present::DrawItem>& items, const present::CompositorPlan& plan,
                             present::PixelRect viewport, bool show) override;
    // An SVG gamma filter on the page's canvas, so the browser curves what it shows.
    void setGamma(float exponent) override;

private:
    std::vector<std::int32_t> packed_;  // the items as the page reads them, reused
};

}  // namespace qm::web
