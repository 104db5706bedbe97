// A scene's layout reported without a window, for the tests that check every scene in
// every language in one process: the engine's frames run on a fixed 60 fps clock,
// pictures count as drawn the moment they are asked for (nothing is rasterised), sound
// goes nowhere, and texts are measured by the front end's own text raster, so they lay
// out exactly as that front end lays them out. Any front end can report this way.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "present/Backend.h"
#include "present/LayoutReport.h"
#include "present/Presenter.h"

namespace qm::present {

class LayoutProbe {
public:
    static constexpr double kDt = 1.0 / 60.0;

    // `texts` is the front end's; nothing is ever rasterised with it, only measured.
    LayoutProbe(Engine& engine, TextRaster& texts, PresenterSetup setup, std::ostream& err);
    ~LayoutProbe();
    LayoutProbe(const LayoutProbe&) = delete;
    LayoutProbe& operator=(const LayoutProbe&) = delete;

    // Plays `n` frames, the game's and the real clock moving a 60th of a second each
    // (the game's only while it has focus).
    void frames(int n);
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }
    // A tap at the centre of the object at `path`, as the player's would be; false when
    // it is not on the screen.
    bool tap(const std::string& path);
    // One decoded event through the layers to the game, as a front end hands it over.
    void handle(const InputEvent& event) { presenter_->handle(event); }

    // What the last frame showed (see Presenter::layout).
    LayoutReport report() { return presenter_->layout(); }
    Presenter& presenter() { return *presenter_; }

private:
    class Pictures;
    class Texts;
    class Sink;
    class Silence;
    class Clock;

    Engine& engine_;
    std::unique_ptr<Pictures> pictures_;
    std::unique_ptr<Texts> texts_;
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<Silence> audio_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Presenter> presenter_;
    double gameTime_ = 0;
    bool firstFrame_ = true;
};

}  // namespace qm::present
