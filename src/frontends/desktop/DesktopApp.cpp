#include "frontends/desktop/DesktopApp.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <system_error>

#include "frontends/desktop/Render/SvgRaster.h"
#include "frontends/desktop/SdlKeys.h"
#include "platform/engine/SceneObject.h"

namespace qm::desktop {

namespace {

constexpr Sint16 kTriggerOn = 16000;
constexpr Sint16 kTriggerOff = 8000;

// A GPU the machine really has: a DRM render node. Without one an "accelerated"
// renderer is OpenGL drawn by the CPU, slower than SDL's own software renderer.
bool hasRenderNode() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    }
    return false;
}

// Whether the renderer's OpenGL is a CPU rasteriser (llvmpipe and friends).
bool drawsWithCpuGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name) return false;
    const std::string s(reinterpret_cast<const char*>(name));
    return s.find("llvmpipe") != std::string::npos || s.find("softpipe") != std::string::npos ||
           s.find("Software Rasterizer") != std::string::npos;
}

// Sets a variable only when it differs, so a second window in one process (tests) does
// not write the environment while the first one's library threads may read it.
void setEnvironment(const char* name, const char* value) {
    const char* now = std::getenv(name);
    if (!now || std::strcmp(now, value) != 0) setenv(name, value, 1);
}

}  // namespace

DesktopApp::DesktopApp(Engine& engine, const Resources& resources, DesktopOptions options, std::ostream& err)
    : engine_(&engine), resources_(resources), options_(std::move(options)), err_(err), prefs_(options_.window) {
    // Before any thread starts: Pango loads fontconfig on a thread of its own, which
    // reads the environment, and setenv beside a running getenv crashes.
    if (options_.headless) {
        setEnvironment("SDL_VIDEODRIVER", "offscreen");
        setEnvironment("SDL_AUDIODRIVER", "dummy");
    }
    // Rasters and textures are megabytes each and come and go with scenes. A fixed mmap
    // threshold gives each its own mapping, returned on free; glibc's sliding default
    // would keep them in per-thread heaps that never shrink.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    cache_ = std::make_unique<DiskCache>(options_.cacheDir.empty() ? std::filesystem::path()
                                                                   : options_.cacheDir / "rasters");
    // fontconfig takes its time on first use. With the cache on disk the texts laid out
    // before are read back and no font need load at all; without it, fonts load on a
    // thread of their own while SDL starts.
    shaper_ = std::make_unique<TextShaper>();
    if (!cache_->enabled()) fontWarmUp_ = std::thread([shaper = shaper_.get()] { shaper->warmUp(); });
    pool_ = std::make_unique<RasterPool>(0, cache_.get());

    SDL_SetHint(SDL_HINT_APP_NAME, "Quillmarsh");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers are read as fingers
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start SDL's video: ") + SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !options_.headless && !(asked && *asked) && driver &&
        (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
        // Without a display SDL falls back to drawing into memory: a game nobody sees.
        // (Asked for by name, as benchmarks do, it is what was wanted.)
        error_ = std::string("no display to open a window on (SDL found only its \"") + driver + "\" video driver)";
        return;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no gamepads is fine
    for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    if (!createWindow()) return;
    setIcon();
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    windowBox_ = present::Letterbox::fit(windowW_, windowH_);

    textures_ = std::make_unique<SdlTextures>(sdl_);
    pictures_ = std::make_unique<SdlPictures>(*textures_, *pool_, resources_);
    texts_ = std::make_unique<SdlTexts>(*textures_, *shaper_, cache_.get());
    sink_ = std::make_unique<SdlSink>(*textures_);
    // A window opens the sound device after its first frame; headless runs at once.
    audio_ = std::make_unique<MixerAudio>(resources_, err_,
                                          options_.headless ? MixerAudio::Open::Now : MixerAudio::Open::Later);
    waitForFonts();
    makePresenter();
}

void DesktopApp::makePresenter() {
    present::PresenterSetup setup;
    setup.keys = options_.bindings;
    setup.pictureBudget = options_.pictureBudget;
    setup.captions = options_.captions;
    setup.pictures = options_.pictures;
    setup.ads = options_.ads;
    setup.options = prefs_;
    setup.progress = prefs_.progress;
    setup.hints = options_.hints;
    setup.firstStartWarning = options_.firstStartWarning;
    setup.keyLabel = printedKeyName;
    setup.seed = options_.seed;
    setup.freshSeed = [count = std::uint64_t{0}]() mutable {
        // The wall clock's nanoseconds differ from run to run; the count keeps two nights
        // loaded within one tick of it apart (the generator's seeding spreads them).
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) +
               ++count * 0x9e3779b97f4a7c15ull;
    };
    setup.replays = options_.replays;
    present::Backends backends{*pictures_, *texts_, *sink_, *audio_, *this, this, this};
    backends.progressKeeper = this;
    presenter_ = std::make_unique<present::Presenter>(*engine_, backends, std::move(setup), err_);

    previousSceneHook_ = engine_->onSceneStarted;
    engine_->onSceneStarted = [this](const std::string& name, int index) {
        if (previousSceneHook_) previousSceneHook_(name, index);
        stalled_ = true;
        // The old scene's objects, layouts and sounds are gone and the new one's pictures
        // are in: what the heap holds free goes back to the system.
        malloc_trim(0);
    };
}

void DesktopApp::releaseEngine() {
    if (!engine_) return;
    engine_->onSceneStarted = previousSceneHook_;
    presenter_.reset();
    audio_->silenceAll();
    watch_ = nullptr;
    watchEnded_ = {};
    engine_ = nullptr;
}

void DesktopApp::useEngine(Engine& engine, present::HouseAds ads, bool watching) {
    releaseEngine();
    engine_ = &engine;
    options_.ads = ads;
    makePresenter();
    presenter_->setWatching(watching);
    updateFocus();
    clock_ = engine.time();
    firstFrame_ = !engine.playedAFrame();
    stalled_ = true;
}

void DesktopApp::watch(replay::Playback& playback, std::function<void()> ended) {
    watch_ = &playback;
    watchEnded_ = std::move(ended);
    watchClock_ = 0;
    watchEnd_ = 0;
}

void DesktopApp::runLater() {
    while (!later_.empty()) {
        std::vector<std::function<void()>> tasks;
        tasks.swap(later_);
        for (auto& task : tasks) task();
    }
}

DesktopApp::~DesktopApp() {
    waitForFonts();
    if (sdlStarted_ && window_) {
        if (engine_) engine_->onSceneStarted = previousSceneHook_;
        savePrefs();
    }
    presenter_.reset();
    audio_.reset();
    sink_.reset();
    texts_.reset();
    pictures_.reset();
    textures_.reset();
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (sdlStarted_) SDL_Quit();
}

bool DesktopApp::createWindow() {
    bool software = true;
    switch (options_.renderer) {
    case RendererChoice::Software: software = true; break;
    case RendererChoice::Accelerated: software = false; break;
    case RendererChoice::Automatic: software = options_.headless || !hasRenderNode(); break;
    }
    if (options_.headless) software = true;
    // A software window draws into plain memory; without this SDL would load OpenGL just
    // to show that memory (tens of milliseconds and megabytes for nothing).
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    int w = prefs_.width, h = prefs_.height;
    SDL_Rect usable;
    if (!options_.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        w = std::min(w, usable.w);
        h = std::min(h, usable.h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (prefs_.fullscreen && !options_.headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("Quillmarsh", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, DesktopPrefs::kMinWidth, DesktopPrefs::kMinHeight);
    return createRenderer(software);
}

bool DesktopApp::createRenderer(bool software) {
    if (!software) {
        sdl_ = SDL_CreateRenderer(window_, -1,
                                  SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (sdl_ && drawsWithCpuGl(sdl_)) {
            SDL_DestroyRenderer(sdl_);
            sdl_ = nullptr;
        }
    }
    if (!sdl_) {
        software = true;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl_) sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdl_) {
        error_ = std::string("cannot draw in the window: ") + SDL_GetError();
        return false;
    }
    software_ = software;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdl_, &info) == 0) {
        rendererName_ = info.name;
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    return true;
}

void DesktopApp::setIcon() {
    const std::filesystem::path file = resources_.pictureFile("icon/quillmarsh");
    if (file.empty()) return;
    Raster icon = cachedPicture(file, 64, 64, cache_.get());
    if (!icon.ok()) return;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

void DesktopApp::waitForFonts() {
    if (fontWarmUp_.joinable()) fontWarmUp_.join();
}

double DesktopApp::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void DesktopApp::keep(const present::PlayerOptions& options) {
    static_cast<present::PlayerOptions&>(prefs_) = options;
    savePrefs();
}

void DesktopApp::keep(const present::ProgressRecord& record) {
    prefs_.progress = record;
    savePrefs();
}

void DesktopApp::toggleFullscreen() {
    prefs_.fullscreen = !prefs_.fullscreen;
    SDL_SetWindowFullscreen(window_, prefs_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    savePrefs();
}

void DesktopApp::savePrefs() {
    if (!options_.headless && !options_.prefsFile.empty()) saveDesktopPrefs(options_.prefsFile, prefs_, err_);
}

void DesktopApp::updateFocus() { presenter_->setWindowFocus(inputFocus_ && !minimised_); }

void DesktopApp::openPad(int index) {
    if (!SDL_IsGameController(index)) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads_.push_back(pad);
}

// --- Events ---------------------------------------------------------------------------

void DesktopApp::decode(const SDL_Event& e) {
    using K = present::InputEvent::Kind;
    auto logical = [&](float x, float y) { return windowBox_.toLogical(x, y); };
    auto finger = [&](const SDL_TouchFingerEvent& f) {
        return logical(f.x * static_cast<float>(windowW_), f.y * static_cast<float>(windowH_));
    };
    // A finger's own number: SDL's id, kept clear of 0 (the mouse).
    auto fingerId = [](SDL_FingerID id) { return static_cast<int>(id & 0x3fffffff) + 1; };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        presenter_->handle(
            present::pointerEvent(e.type == SDL_MOUSEBUTTONDOWN ? K::PointerDown : K::PointerUp,
                                  logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        return;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        presenter_->handle(present::pointerEvent(
            K::PointerMove, logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        return;
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
        float notches = e.wheel.preciseY;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        presenter_->handle(present::wheelEvent(
            logical(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY)), notches));
        return;
    }
    case SDL_FINGERDOWN:
        presenter_->handle(present::pointerEvent(K::PointerDown, finger(e.tfinger), fingerId(e.tfinger.fingerId)));
        return;
    case SDL_FINGERMOTION:
        presenter_->handle(present::pointerEvent(K::PointerMove, finger(e.tfinger), fingerId(e.tfinger.fingerId)));
        return;
    case SDL_FINGERUP:
        presenter_->handle(present::pointerEvent(K::PointerUp, finger(e.tfinger), fingerId(e.tfinger.fingerId)));
        return;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        presenter_->handle(present::keyEvent(e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp,
                                             keyOf(e.key.keysym.scancode), e.key.repeat != 0,
                                             (e.key.keysym.mod & KMOD_SHIFT) != 0));
        return;
    case SDL_CONTROLLERDEVICEADDED: openPad(e.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                break;
            }
        }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
        if (auto button = padButtonOf(static_cast<SDL_GameControllerButton>(e.cbutton.button))) {
            presenter_->handle(present::padEvent(*button));
        }
        return;
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
            present::InputEvent stick;
            stick.kind = K::PadStick;
            stick.value = static_cast<float>(e.caxis.value) / 32767.0f;
            presenter_->handle(stick);
        } else if (axis == SDL_CONTROLLER_AXIS_RIGHTY) {
            present::InputEvent scroll;
            scroll.kind = K::PadScroll;
            scroll.value = static_cast<float>(e.caxis.value) / 32767.0f;
            presenter_->handle(scroll);
        } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            // A trigger is a button once pressed past half way, and again only once let go.
            bool& down = triggerDown_[axis];
            if (!down && e.caxis.value > kTriggerOn) {
                down = true;
                presenter_->handle(present::padEvent(axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                         ? present::PadButton::LeftTrigger
                                                         : present::PadButton::RightTrigger));
            } else if (down && e.caxis.value < kTriggerOff) {
                down = false;
            }
        }
        return;
    }
    default: return;
    }
}

void DesktopApp::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT: quit_ = true; return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: inputFocus_ = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: inputFocus_ = false; break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            SDL_GetWindowSize(window_, &windowW_, &windowH_);
            windowBox_ = present::Letterbox::fit(windowW_, windowH_);
            const Uint32 flags = SDL_GetWindowFlags(window_);
            if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
                prefs_.width = std::clamp(windowW_, DesktopPrefs::kMinWidth, DesktopPrefs::kMaxSide);
                prefs_.height = std::clamp(windowH_, DesktopPrefs::kMinHeight, DesktopPrefs::kMaxSide);
            }
            screen().invalidate();
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: screen().invalidate(); break;
        default: break;
        }
        updateFocus();
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: screen().invalidate(); return;
    case SDL_KEYDOWN: {
        const auto code = e.key.keysym.scancode;
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (code == SDL_SCANCODE_F11 || (alt && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER))) {
            if (!e.key.repeat) toggleFullscreen();
            return;
        }
        break;
    }
    default: break;
    }
    decode(e);
}

// --- Frames ---------------------------------------------------------------------------

void DesktopApp::afterFrame(double dt, bool draw) {
    audio_->update();
    presenter_->afterFrame(dt, clock_, draw);
}

bool DesktopApp::step(double realSeconds) {
    runLater();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    runLater();
    if (quit_) return false;
    presenter_->update(realSeconds);
    double dt = 0;
    if (watch_) {
        dt = watchFrame(realSeconds);
    } else {
        // In whole microseconds: a replay keeps a frame's time so in three bytes.
        const auto micros =
            static_cast<std::uint64_t>(std::llround(std::clamp(realSeconds, 0.0, kMaxFrameSeconds) * 1e6));
        const double candidate = firstFrame_ ? 0.0 : replay::afterMicroseconds(clock_, micros);
        if (engine_->runFrame(candidate)) {
            dt = firstFrame_ ? 0.0 : candidate - clock_;
            clock_ = candidate;
            firstFrame_ = false;
        }
    }
    afterFrame(dt);
    return !quit_;
}

double DesktopApp::watchFrame(double realSeconds) {
    if (!presenter_->gameFocused()) return 0;  // standing still, as a night does
    const double real = std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
    const double before = engine_->time();
    if (!watch_->finished()) {
        watchClock_ += real;
        watch_->advanceTo(watchClock_, kMaxWatchFrames);
    } else {
        watchEnd_ += real;
        if (watchEnd_ >= kWatchEndSeconds && watchEnded_) {
            // Once, and at the next turn: what it calls ends the engine of this frame.
            later(std::move(watchEnded_));
            watchEnded_ = {};
        }
    }
    clock_ = engine_->time();
    return clock_ - before;
}

bool DesktopApp::frameAt(double gameTime, bool draw) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    // Held keys drag the view on the same clock the frames are on.
    presenter_->update(firstFrame_ ? 0.0 : std::max(0.0, gameTime - clock_));
    double dt = 0;
    const bool advanced = engine_->runFrame(gameTime);
    if (advanced) {
        dt = firstFrame_ ? 0.0 : gameTime - clock_;
        clock_ = gameTime;
        firstFrame_ = false;
    }
    afterFrame(dt, draw);
    return advanced;
}

void DesktopApp::redraw() { presenter_->redraw(clock_); }

int DesktopApp::runFrames(long maxFrames) {
    double last = now();
    double deadline = last;
    double presentedGap = kFrameCap;  // a running average of the time between shown frames
    double lastShown = -1;
    bool announced = false;
    long frames = 0;
    while (true) {
        const double t0 = now();
        double real = std::min(t0 - last, kMaxFrameSeconds);
        last = t0;
        if (stalled_) {
            // Rasterising a new scene is not game time.
            real = std::min(real, kFrameCap);
            stalled_ = false;
        }
        if (!step(real)) break;
        const bool shown = screen().lastFrame().drawn;
        if (shown) {
            if (lastShown >= 0) presentedGap = 0.9 * presentedGap + 0.1 * (t0 - lastShown);
            lastShown = t0;
            if (options_.announceFirstFrame && !announced) {
                announced = true;
                std::printf("quillmarsh: first frame shown\n");
                std::fflush(stdout);
            }
            audio_->openDevice();  // once, after the first frame is on the screen
        }
        if (maxFrames > 0 && ++frames >= maxFrames) break;

        if (!presenter_->gameFocused() && !shown) {
            // Standing still: sleep until something happens.
            SDL_WaitEventTimeout(nullptr, 100);
            deadline = now();
            continue;
        }
        // Vsync paces a shown frame when it really waits; otherwise the cap does.
        if (shown && vsync_ && presentedGap >= 0.005) {
            deadline = now();
            continue;
        }
        deadline += kFrameCap;
        const double t = now();
        if (deadline < t - kFrameCap) deadline = t;
        if (deadline > t) SDL_Delay(static_cast<Uint32>((deadline - t) * 1000));
    }
    return 0;
}

}  // namespace qm::desktop
