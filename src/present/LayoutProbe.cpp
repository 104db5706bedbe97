/*
 * Stands in for a front end by handing the presenter a set of backends that do no real output:
 * pictures finish at once without pixels, texts are only measured, and drawing and sound are
 * dropped. frames() drives the engine and the presenter in lockstep on two time lines, the
 * engine's game time and the clock the presenter reads. tap() only queues input, so frames have to
 * run after it before its effect can be seen in a report.
 */
#include "present/LayoutProbe.h"

#include <vector>

#include "platform/engine/SceneObject.h"

namespace qm::present {

// Every picture is ready at once, as a raster of the asked size with no pixels.
class LayoutProbe::Pictures : public PictureRaster {
public:
    // Tickets start at 1 and double as raster handles, so each picture has its own nonzero handle.
    // The result waits in done_ until collect() takes it.
    std::uint64_t request(const std::string&, int width, int height) override {
        PictureDone done;
        done.ticket = ++tickets_;
        done.ok = true;
        done.raster.handle = done.ticket;
        done.raster.width = width;
        done.raster.height = height;
        done_.push_back(done);
        return done.ticket;
    }
    std::vector<PictureDone> collect(Wait) override {
        std::vector<PictureDone> out;
        // The swap empties done_, so each result is handed over once and inFlight() falls back to
        // 0.
        out.swap(done_);
        return out;
    }
    std::size_t inFlight() const override { return done_.size(); }
    void release(RasterHandle) override {}

private:
    std::uint64_t tickets_ = 0;
    std::vector<PictureDone> done_;
};

// The front end's own layout, and a raster of its measured size in place of pixels.
class LayoutProbe::Texts : public TextRaster {
public:
    explicit Texts(TextRaster& shaper) : shaper_(shaper) {}
    TextMetrics measure(const TextKey& key) override { return shaper_.measure(key); }
    Laid render(const TextKey& key, int boxWidth) override {
        Laid laid;
        laid.metrics = shaper_.measure(key);
        // A text that measures to nothing in either direction is reported as not ok and gets
        // neither raster nor handle.
        laid.ok = laid.metrics.width > 0 && laid.metrics.height > 0;
        if (laid.ok) {
            laid.raster = measuredText(key, laid.metrics, boxWidth);
            laid.raster.handle = ++handles_;
        }
        return laid;
    }
    void release(RasterHandle) override {}

private:
    TextRaster& shaper_;
    RasterHandle handles_ = 0;
};

// A 1920 x 1080 output where nothing is shown.
class LayoutProbe::Sink : public DrawSink {
public:
    PixelRect output() const override {
        return {0, 0, static_cast<int>(kLogicalWidth), static_cast<int>(kLogicalHeight)};
    }
    SinkResult draw(const std::vector<DrawItem>&, const CompositorPlan&, PixelRect, bool) override { return {}; }
    void setGamma(float) override {}
};

class LayoutProbe::Silence : public AudioOut {
public:
    void play(const PlayRecord&, AudioBus) override {}
    void forget(std::uint64_t) override {}
    void setVolumes(int, int, int) override {}
    void setPaused(bool) override {}
    void keepClips(const std::vector<std::string>&) override {}
};

class LayoutProbe::Clock : public FrameClock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

// The text raster is kept by reference and must outlive the probe. The presenter is built last
// because it is given the other members, and being declared last it is also destroyed first.
LayoutProbe::LayoutProbe(Engine& engine, TextRaster& texts, PresenterSetup setup, std::ostream& err)
    : engine_(engine),
      pictures_(std::make_unique<Pictures>()),
      texts_(std::make_unique<Texts>(texts)),
      sink_(std::make_unique<Sink>()),
      audio_(std::make_unique<Silence>()),
      clock_(std::make_unique<Clock>()) {
    presenter_ = std::make_unique<Presenter>(engine_, Backends{*pictures_, *texts_, *sink_, *audio_, *clock_, nullptr},
                                             std::move(setup), err);
}

// Defined here, where the nested backend classes are complete, as their unique_ptr members need
// for deletion.
LayoutProbe::~LayoutProbe() = default;

void LayoutProbe::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // The first frame runs at time 0 with no step. Three frames that run therefore leave game
        // time at 2/60 and the clock at 3/60.
        const double next = firstFrame_ ? 0.0 : gameTime_ + kDt;
        presenter_->update(firstFrame_ ? 0.0 : kDt);
        double dt = 0;
        // When the engine does not run the frame, game time stays put and the presenter gets a
        // step of 0, while the clock below still advances. A refused first frame is tried again as
        // the first.
        if (engine_.runFrame(next)) {
            dt = firstFrame_ ? 0.0 : kDt;
            gameTime_ = next;
            firstFrame_ = false;
        }
        clock_->advance(kDt);
        presenter_->afterFrame(dt, gameTime_, false);
    }
}

bool LayoutProbe::tap(const std::string& path) {
    SceneObject* target = engine_.root() ? engine_.root()->find(path) : nullptr;
    if (!target || !target->activeInHierarchy()) return false;
    engine_.queueTap(target->screenRect().center());
    return true;
}

}  // namespace qm::present
