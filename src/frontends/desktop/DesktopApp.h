// The desktop game around an engine: a resizable window showing the logical screen
// letterboxed, the frame loop on the real clock (clamped after a stall, paced by vsync
// or a 60 fps cap that sleeps), drawing, input, sound, focus and the house adverts.
// The same class runs headless (SDL's offscreen video and dummy audio) for screenshots,
// tests and benchmarks.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "frontends/desktop/Audio/MixerAudio.h"
#include "frontends/desktop/CommandLine.h"
#include "frontends/desktop/DesktopPrefs.h"
#include "frontends/desktop/HouseAds.h"
#include "frontends/desktop/Input/InputRouter.h"
#include "frontends/desktop/OptionsPanel.h"
#include "frontends/desktop/Render/RasterPool.h"
#include "frontends/desktop/Render/Renderer.h"
#include "frontends/desktop/Render/TextRaster.h"

namespace qm::desktop {

struct DesktopOptions {
    DesktopPrefs window;  // the size and mode to open with
    RendererChoice renderer = RendererChoice::Automatic;
    bool headless = false;            // offscreen video and dummy audio; never remembers anything
    std::filesystem::path prefsFile;  // where the window is remembered; empty: nowhere
    std::vector<KeyBinding> bindings;
    HouseAds ads;
    long maxFrames = 0;                 // run(): quit after this many frames
    bool announceFirstFrame = false;    // run(): say on stdout when the first frame is shown
    bool hints = true;                  // the "F1" reminder at the start of a scene
    bool firstStartWarning = false;     // the flashing and loud-sounds warning until it is dismissed
    std::vector<std::string> pictures;  // every picture path there is (see Renderer::setCatalogue)
};

class DesktopApp {
public:
    // A real frame longer than this (a stall, a debugger) counts as this long.
    static constexpr double kMaxFrameSeconds = 0.1;
    static constexpr double kFrameCap = 1.0 / 60.0;

    DesktopApp(Engine& engine, const Resources& resources, DesktopOptions options, std::ostream& err);
    ~DesktopApp();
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

    // The game's clock: the time of the last frame that passed game time.
    double gameClock() const { return clock_; }
    bool quitRequested() const { return quit_; }
    void toggleFullscreen();
    // A short message for the player (the share sheet's "Copied to the clipboard").
    void notify(std::string notice);
    // The caption line showing now (captions on and a telling sound heard lately), or "".
    std::string caption() const;

    Renderer& renderer() { return *renderer_; }
    InputRouter& input() { return *input_; }
    MixerAudio& audio() { return *audio_; }
    SDL_Window* window() const { return window_; }
    bool softwareRenderer() const { return software_; }
    bool vsync() const { return vsync_; }
    const std::string& rendererName() const { return rendererName_; }
    const DesktopPrefs& prefs() const { return prefs_; }
    // Takes the options part of `options` (volumes, captions, flashing, the warning seen),
    // applies it to the sound and the drawing at once, and remembers it.
    void setOptions(const DesktopPrefs& options);
    bool optionsOpen() const { return panel_.isOpen(); }
    const OptionsPanel& optionsPanel() const { return panel_; }
    // The first-start warning is over the main menu now.
    bool warningShown() const;

    // Handles one SDL event as the loop would (tests push theirs through here).
    void handleEvent(const SDL_Event& event);

private:
    bool createWindow();
    bool createRenderer(bool software);
    void setIcon();
    void sceneStarted();
    void updateFocus();
    Overlay overlay();
    bool handleCard(const SDL_Event& event);
    bool handleOptions(const SDL_Event& event);
    bool optionsButtonShown() const;
    void optionsChanged();
    void savePrefs();
    void waitForFonts();
    void afterFrame(double dt, bool draw = true);
    double realNow() const;

    Engine& engine_;
    const Resources& resources_;
    DesktopOptions options_;
    std::ostream& err_;
    std::string error_;
    DesktopPrefs prefs_;

    std::unique_ptr<TextShaper> shaper_;
    std::thread fontWarmUp_;
    std::unique_ptr<RasterPool> pool_;
    bool sdlStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    bool software_ = true;
    bool vsync_ = false;
    std::string rendererName_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<MixerAudio> audio_;
    std::function<void(const std::string&, int)> previousSceneHook_;

    double clock_ = 0;
    bool firstFrame_ = true;
    bool quit_ = false;
    bool inputFocus_ = true;
    bool minimised_ = false;
    bool focused_ = true;
    bool stalled_ = false;  // a scene load rasterised pictures; the next real frame starts afresh
    double sceneStartedAt_ = 0;
    std::string notice_;
    double noticeUntil_ = 0;
    std::string caption_;
    double captionUntil_ = 0;
    OptionsPanel panel_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace qm::desktop
