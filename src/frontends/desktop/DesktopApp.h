// The desktop game around an engine: a resizable window showing the logical screen
// letterboxed, the frame loop on the real clock (clamped after a stall, paced by vsync
// or a 60 fps cap that sleeps), and SDL's events decoded for the presentation layer,
// which decides what is drawn and heard; this class gives it SDL's drawing, Pango's
// text, librsvg's pictures and SDL_mixer's sound. The same class runs headless (SDL's
// offscreen video and dummy audio) for screenshots, tests and benchmarks.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "frontends/desktop/Audio/MixerAudio.h"
#include "frontends/desktop/CommandLine.h"
#include "frontends/desktop/DesktopPrefs.h"
#include "frontends/desktop/Render/DiskCache.h"
#include "frontends/desktop/Render/RasterPool.h"
#include "frontends/desktop/Render/SdlBackend.h"
#include "frontends/desktop/Render/TextRaster.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "present/Presenter.h"
#include "replay/Playback.h"

namespace qm::desktop {

// The pictures a window holds: the office, the monitor and the rooms at 1280 x 720, the
// office, the monitor and a few rooms at 1920 x 1080; what does not fit comes back from
// the cache on disk in a few milliseconds.
inline constexpr present::PictureBudget kPictureBudget{31u << 20, 1.0};

struct DesktopOptions {
    DesktopPrefs window;  // the size and mode to open with, the players' options and progress
    RendererChoice renderer = RendererChoice::Automatic;
    bool headless = false;            // offscreen video and dummy audio; never remembers anything
    std::filesystem::path prefsFile;  // where the window is remembered; empty: nowhere
    std::vector<present::KeyBinding> bindings;
    present::CaptionTable captions;
    present::HouseAds ads;
    long maxFrames = 0;                 // run(): quit after this many frames
    bool announceFirstFrame = false;    // run(): say on stdout when the first frame is shown
    bool hints = true;                  // the "F1" reminder at the start of a scene
    bool firstStartWarning = false;     // the flashing and loud-sounds warning until it is dismissed
    std::vector<std::string> pictures;  // every picture path there is (see Screen::setCatalogue)
    // Every night starts from this seed (`--seed`); unset, each night from a fresh one.
    std::optional<std::uint64_t> seed;
    // Watching a night again (see present/ReplayLayer.h); none: never offered.
    present::ReplayHooks replays;
    // Where pictures drawn once are kept between runs (see Render/DiskCache.h); empty: nowhere.
    std::filesystem::path cacheDir;
    // How many pictures are held in memory (see present::PictureBudget).
    present::PictureBudget pictureBudget = kPictureBudget;
};

class DesktopApp : private present::FrameClock,
                   private present::OptionsKeeper,
                   private present::ProgressKeeper,
                   private present::Display {
public:
    // A real frame longer than this (a stall, a debugger) counts as this long.
    static constexpr double kMaxFrameSeconds = 0.1;
    static constexpr double kFrameCap = 1.0 / 60.0;

    DesktopApp(Engine& engine, const Resources& resources, DesktopOptions options, std::ostream& err);
    ~DesktopApp() override;
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // False when no window could be made; `error()` says why.
    bool ok() const { return window_ && sdl_; }
    const std::string& error() const { return error_; }

    // The game until the window closes (or maxFrames); the exit status.
    int run() { return runFrames(options_.maxFrames); }
    // The real loop for this many frames (0: until the window closes).
    int runFrames(long frames);
    // One turn of the loop with `realSeconds` passed: input, the frame, drawing. False
    // once the player asked to quit.
    bool step(double realSeconds);
    // A frame at exactly this game time, with whatever input is queued; drawn only when
    // asked (a screenshot draws its last frame alone).
    bool frameAt(double gameTime, bool draw = true);
    // Draws the current state in full without presenting, for a capture.
    void redraw();
    // The whole output as 0xAARRGGBB rows, as last drawn (call before presenting).
    bool capture(std::vector<std::uint32_t>& pixels, int& width, int& height) {
        return sink_->capture(pixels, width, height);
    }

    // The game's clock: the time of the last frame that passed game time.
    double gameClock() const { return clock_; }
    bool quitRequested() const { return quit_; }
    void toggleFullscreen();
    // A short message for the player (the share sheet's "Copied to the clipboard").
    void notify(std::string notice) { presenter_->notify(std::move(notice)); }
    // The caption line showing now (captions on and a telling sound heard lately), or "".
    std::string caption() const { return presenter_->caption(); }

    present::Presenter& presenter() { return *presenter_; }
    present::Screen& screen() { return presenter_->screen(); }
    MixerAudio& audio() { return *audio_; }
    // How the logical screen sits in the window, in the units of its mouse events.
    const present::Letterbox& windowLetterbox() const { return windowBox_; }
    SDL_Window* window() const { return window_; }
    bool softwareRenderer() const { return software_; }
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return rendererName_; }
    const DesktopPrefs& prefs() const { return prefs_; }
    // Takes the options part of `options` (volumes, captions, flashing, the warning seen),
    // applies it to the sound and the drawing at once, and remembers it.
    void setOptions(const DesktopPrefs& options) { presenter_->setOptions(options); }
    bool optionsOpen() const { return presenter_->optionsOpen(); }
    const present::OptionsPanel& optionsPanel() const { return presenter_->optionsPanel(); }
    // The first-start warning is over the home scene now.
    bool warningShown() const { return presenter_->warningShown(); }

    // Handles one SDL event as the loop would (tests push theirs through here).
    void handleEvent(const SDL_Event& event);

    // The game the window shows changes (a replay is watched in a session of its own):
    // let go of the engine before it ends, then take the next one, whose clock the
    // window's goes on from. Both between frames (see later()).
    void releaseEngine();
    void useEngine(Engine& engine, present::HouseAds ads, bool watching);
    // From now on the frames are the replay's, played at the pace they were recorded and
    // standing still while the game has no focus or a layer pauses it; `ended` is called
    // once when it has played out and a moment more has passed (or it parted).
    void watch(replay::Playback& playback, std::function<void()> ended);
    bool watching() const { return watch_ != nullptr; }
    // Runs `task` at the start of the next turn of the loop, outside every event: what a
    // layer's button asks for that ends the presenter it belongs to.
    void later(std::function<void()> task) { later_.push_back(std::move(task)); }
    // How long the last frame of a replay stays on the screen before `ended`.
    static constexpr double kWatchEndSeconds = 2;
    // The most recorded frames one turn of the loop plays.
    static constexpr int kMaxWatchFrames = 32;

private:
    bool createWindow();
    bool createRenderer(bool software);
    void setIcon();
    void updateFocus();
    void savePrefs();
    void waitForFonts();
    void afterFrame(double dt, bool draw = true);
    double now() const override;
    void keep(const present::PlayerOptions& options) override;
    bool fullscreen() const override { return prefs_.fullscreen; }
    void setFullscreen(bool on) override {
        if (on != prefs_.fullscreen) toggleFullscreen();
    }
    void keep(const present::ProgressRecord& record) override;
    void openPad(int index);
    void decode(const SDL_Event& event);
    void makePresenter();
    void runLater();
    double watchFrame(double realSeconds);

    Engine* engine_;
    const Resources& resources_;
    DesktopOptions options_;
    std::ostream& err_;
    std::string error_;
    DesktopPrefs prefs_;

    std::unique_ptr<TextShaper> shaper_;
    std::thread fontWarmUp_;
    std::unique_ptr<DiskCache> cache_;
    std::unique_ptr<RasterPool> pool_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    bool software_ = true;
    bool vsync_ = false;
    std::string rendererName_;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<SdlPictures> pictures_;
    std::unique_ptr<SdlTexts> texts_;
    std::unique_ptr<SdlSink> sink_;
    std::unique_ptr<MixerAudio> audio_;
    std::unique_ptr<present::Presenter> presenter_;
    std::function<void(const std::string&, int)> previousSceneHook_;

    present::Letterbox windowBox_;
    int windowW_ = 1, windowH_ = 1;
    std::vector<SDL_GameController*> pads_;
    bool triggerDown_[SDL_CONTROLLER_AXIS_MAX] = {};

    double clock_ = 0;
    bool firstFrame_ = true;
    bool quit_ = false;
    bool inputFocus_ = true;
    bool minimised_ = false;
    bool stalled_ = false;  // a scene load rasterised pictures; the next real frame starts afresh
    std::vector<std::function<void()>> later_;
    replay::Playback* watch_ = nullptr;
    std::function<void()> watchEnded_;
    double watchClock_ = 0;  // real time watched, standing still without focus
    double watchEnd_ = 0;    // real time since the replay played out
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace qm::desktop
