#include "frontends/desktop/DesktopApp.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <system_error>

#include "platform/engine/SceneObject.h"
#include "frontends/desktop/Captions.h"
#include "frontends/desktop/Render/SvgRaster.h"

namespace qm::desktop {

namespace {

constexpr double kHintSeconds = 6;
constexpr double kNoticeSeconds = 3;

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

template <class F>
void forEachObject(const SceneObject& o, F&& f) {
    f(o);
    for (std::size_t i = 0; i < o.childCount(); ++i) forEachObject(o.childAt(i), f);
}

}  // namespace

DesktopApp::DesktopApp(Engine& engine, const Resources& resources, DesktopOptions options, std::ostream& err)
    : engine_(engine), resources_(resources), options_(std::move(options)), err_(err), prefs_(options_.window) {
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
    // fontconfig takes its time on first use; it loads on its own thread while SDL starts.
    shaper_ = std::make_unique<TextShaper>();
    fontWarmUp_ = std::thread([shaper = shaper_.get()] { shaper->warmUp(); });
    pool_ = std::make_unique<RasterPool>();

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
    if (!createWindow()) return;
    setIcon();

    renderer_ = std::make_unique<Renderer>(sdl_, resources_, *shaper_, *pool_, err_);
    renderer_->setCatalogue(options_.pictures);
    renderer_->setReducedFlashing(prefs_.reducedFlashing);
    input_ = std::make_unique<InputRouter>(engine_, options_.bindings);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    input_->setWindowSize(w, h);
    // A window opens the sound device after its first frame; headless runs at once.
    audio_ = std::make_unique<MixerAudio>(resources_, err_,
                                          options_.headless ? MixerAudio::Open::Now : MixerAudio::Open::Later);
    audio_->setVolumes(prefs_.masterVolume, prefs_.musicVolume, prefs_.effectsVolume);
    audio_->onHeard = [this](const std::string& clip) {
        if (!prefs_.captions) return;
        if (auto line = captionFor(clip)) {
            caption_ = std::string(*line);
            captionUntil_ = realNow() + kCaptionSeconds;
        }
    };
    engine_.setAudioBackend(audio_.get());

    previousSceneHook_ = engine_.onSceneStarted;
    engine_.onSceneStarted = [this](const std::string& name, int index) {
        if (previousSceneHook_) previousSceneHook_(name, index);
        sceneStarted();
    };
    if (engine_.root()) sceneStarted();
}

DesktopApp::~DesktopApp() {
    waitForFonts();
    if (sdlStarted_ && window_) {
        engine_.setAudioBackend(nullptr);
        engine_.onSceneStarted = previousSceneHook_;
        savePrefs();
    }
    renderer_.reset();
    input_.reset();
    audio_.reset();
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
    Raster icon = rasteriseSvg(file, 64, 64);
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

double DesktopApp::realNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void DesktopApp::sceneStarted() {
    waitForFonts();
    const SceneObject* root = engine_.root();
    if (!root) return;
    renderer_->sceneStarted(*root);
    input_->sceneStarted();
    std::vector<std::string> clips;
    forEachObject(*root, [&](const SceneObject& o) {
        if (const AudioPlayer* a = o.audio(); a && a->clip.valid()) clips.push_back(a->clip.path);
    });
    audio_->preload(clips);
    audio_->keepOnly(clips);
    sceneStartedAt_ = realNow();
    stalled_ = true;
}

void DesktopApp::notify(std::string notice) {
    notice_ = std::move(notice);
    noticeUntil_ = realNow() + kNoticeSeconds;
}

std::string DesktopApp::caption() const {
    if (!prefs_.captions || caption_.empty() || realNow() >= captionUntil_) return {};
    return caption_;
}

void DesktopApp::toggleFullscreen() {
    prefs_.fullscreen = !prefs_.fullscreen;
    SDL_SetWindowFullscreen(window_, prefs_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    savePrefs();
}

void DesktopApp::savePrefs() {
    if (!options_.headless && !options_.prefsFile.empty()) saveDesktopPrefs(options_.prefsFile, prefs_, err_);
}

void DesktopApp::setOptions(const DesktopPrefs& o) {
    prefs_.masterVolume = std::clamp(o.masterVolume, 0, DesktopPrefs::kMaxVolume);
    prefs_.musicVolume = std::clamp(o.musicVolume, 0, DesktopPrefs::kMaxVolume);
    prefs_.effectsVolume = std::clamp(o.effectsVolume, 0, DesktopPrefs::kMaxVolume);
    prefs_.captions = o.captions;
    prefs_.reducedFlashing = o.reducedFlashing;
    prefs_.warningSeen = o.warningSeen;
    optionsChanged();
}

void DesktopApp::optionsChanged() {
    audio_->setVolumes(prefs_.masterVolume, prefs_.musicVolume, prefs_.effectsVolume);
    renderer_->setReducedFlashing(prefs_.reducedFlashing);
    if (!prefs_.captions) caption_.clear();
    renderer_->invalidate();
    savePrefs();  // at once: a crash later does not lose them
}

bool DesktopApp::warningShown() const {
    return options_.firstStartWarning && !prefs_.warningSeen && engine_.root() &&
           engine_.activeSceneName() == "StartScene";
}

bool DesktopApp::optionsButtonShown() const {
    return !panel_.isOpen() && !warningShown() && !options_.ads.cardUp() && engine_.root() &&
           engine_.activeSceneName() == "StartScene";
}

bool DesktopApp::handleOptions(const SDL_Event& e) {
    auto logical = [&](float x, float y) { return input_->letterbox().toLogical(x, y); };
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    const bool keyDown = e.type == SDL_KEYDOWN && !e.key.repeat;
    const auto code = e.type == SDL_KEYDOWN ? e.key.keysym.scancode : SDL_SCANCODE_UNKNOWN;
    std::optional<Vec2> click;
    if (e.type == SDL_MOUSEBUTTONUP && e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        click = logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    } else if (e.type == SDL_FINGERUP) {
        click = logical(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
    }
    const bool pointer = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                         e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION ||
                         e.type == SDL_MOUSEWHEEL;
    const bool input = pointer || e.type == SDL_KEYDOWN || e.type == SDL_KEYUP || e.type == SDL_CONTROLLERBUTTONDOWN ||
                       e.type == SDL_CONTROLLERBUTTONUP || e.type == SDL_CONTROLLERAXISMOTION;

    if (panel_.isOpen()) {
        std::optional<OptionsPanel::Key> key;
        if (e.type == SDL_KEYDOWN) {
            switch (code) {
            case SDL_SCANCODE_UP: key = OptionsPanel::Key::Up; break;
            case SDL_SCANCODE_DOWN:
            case SDL_SCANCODE_TAB: key = OptionsPanel::Key::Down; break;
            case SDL_SCANCODE_LEFT: key = OptionsPanel::Key::Left; break;
            case SDL_SCANCODE_RIGHT: key = OptionsPanel::Key::Right; break;
            case SDL_SCANCODE_RETURN:
            case SDL_SCANCODE_KP_ENTER:
            case SDL_SCANCODE_SPACE:
                if (keyDown) key = OptionsPanel::Key::Activate;
                break;
            case SDL_SCANCODE_ESCAPE:
            case SDL_SCANCODE_F2:
            case SDL_SCANCODE_BACKSPACE:
                if (keyDown) key = OptionsPanel::Key::Close;
                break;
            default: break;
            }
        } else if (e.type == SDL_CONTROLLERBUTTONDOWN) {
            switch (e.cbutton.button) {
            case SDL_CONTROLLER_BUTTON_DPAD_UP: key = OptionsPanel::Key::Up; break;
            case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = OptionsPanel::Key::Down; break;
            case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = OptionsPanel::Key::Left; break;
            case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = OptionsPanel::Key::Right; break;
            case SDL_CONTROLLER_BUTTON_A: key = OptionsPanel::Key::Activate; break;
            case SDL_CONTROLLER_BUTTON_B: key = OptionsPanel::Key::Close; break;
            default: break;
            }
        }
        OptionsPanel::Result result = OptionsPanel::Result::Nothing;
        if (key) result = panel_.key(*key, prefs_);
        else if (click) result = panel_.click(*click, prefs_);
        if (result == OptionsPanel::Result::Changed) optionsChanged();
        if (result != OptionsPanel::Result::Nothing || key) {
            renderer_->invalidate();
            updateFocus();
        }
        // The game under the panel gets nothing but key releases, so a key held as the
        // panel opened (looking around the office) is not held for ever.
        return input && e.type != SDL_KEYUP;
    }
    if (keyDown && code == SDL_SCANCODE_F2 && !options_.ads.cardUp()) {
        panel_.show();
        renderer_->invalidate();
        updateFocus();
        return true;
    }
    if (warningShown()) {
        const bool dismiss = (keyDown && (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER ||
                                          code == SDL_SCANCODE_SPACE || code == SDL_SCANCODE_ESCAPE)) ||
                             (click && warningDismissRect().contains(*click)) ||
                             (e.type == SDL_CONTROLLERBUTTONDOWN && (e.cbutton.button == SDL_CONTROLLER_BUTTON_A ||
                                                                     e.cbutton.button == SDL_CONTROLLER_BUTTON_B));
        if (dismiss) {
            prefs_.warningSeen = true;
            optionsChanged();
        }
        return input && e.type != SDL_KEYUP;
    }
    if (click && optionsButtonShown() && optionsButtonRect().contains(*click)) {
        panel_.show();
        renderer_->invalidate();
        updateFocus();
        return true;
    }
    if (optionsButtonShown() && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN)) {
        // The press that will click the button is the button's, not the menu's.
        const Vec2 at = e.type == SDL_MOUSEBUTTONDOWN
                            ? logical(static_cast<float>(e.button.x), static_cast<float>(e.button.y))
                            : logical(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        if (optionsButtonRect().contains(at)) return true;
    }
    return false;
}

void DesktopApp::updateFocus() {
    // The game stands still under the options panel, as it does behind another window.
    const bool focused = inputFocus_ && !minimised_ && !panel_.isOpen();
    if (focused == focused_) return;
    focused_ = focused;
    // The game stands still without focus, as a phone game in the background does.
    engine_.queueFocus(focused);
    audio_->setPaused(!focused);
    renderer_->invalidate();
}

bool DesktopApp::handleCard(const SDL_Event& e) {
    OfflineAdNetwork* card = options_.ads.cardUp();
    if (!card) return false;
    auto at = [&](Vec2 logical) {
        if (cardCloseRect().contains(logical)) card->closeInterstitial();
        else card->clickInterstitial();
    };
    int w = 1, h = 1;
    SDL_GetWindowSize(window_, &w, &h);
    switch (e.type) {
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
            at(input_->letterbox().toLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        return true;
    case SDL_FINGERUP:
        at(input_->letterbox().toLogical(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)));
        return true;
    case SDL_KEYDOWN:
        if (e.key.repeat) return true;
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
            e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER || e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) {
            card->closeInterstitial();
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A || e.cbutton.button == SDL_CONTROLLER_BUTTON_B) {
            card->closeInterstitial();
        }
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_KEYUP:
    case SDL_CONTROLLERAXISMOTION: return true;
    default: return false;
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
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            input_->setWindowSize(w, h);
            const Uint32 flags = SDL_GetWindowFlags(window_);
            if (!(flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
                prefs_.width = std::clamp(w, DesktopPrefs::kMinWidth, DesktopPrefs::kMaxSide);
                prefs_.height = std::clamp(h, DesktopPrefs::kMinHeight, DesktopPrefs::kMaxSide);
            }
            renderer_->invalidate();
            break;
        }
        case SDL_WINDOWEVENT_EXPOSED: renderer_->invalidate(); break;
        default: break;
        }
        updateFocus();
        return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: renderer_->invalidate(); return;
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
    if (handleCard(e)) return;
    if (handleOptions(e)) return;
    input_->handle(e);
}

Overlay DesktopApp::overlay() {
    Overlay o;
    if (const SceneObject* f = input_->focused()) o.focus = f->screenRect();
    o.pressed = input_->pressed();
    if (input_->helpVisible()) o.help = input_->helpText();
    const double now = realNow();
    if (options_.hints && now - sceneStartedAt_ < kHintSeconds && input_->sceneHasBindings()) o.hint = "F1: keys";
    if (!notice_.empty() && now < noticeUntil_) o.notice = notice_;
    o.caption = caption();
    o.warning = warningShown();
    o.optionsButton = optionsButtonShown();
    if (panel_.isOpen()) {
        OptionsView v;
        v.selected = panel_.selected();
        for (int row = 0; row < kOptionRows; ++row) {
            v.names.push_back(optionName(row));
            v.values.push_back(optionValue(prefs_, row));
        }
        o.options = std::move(v);
    }
    o.banners = options_.ads.banners();
    o.card = options_.ads.cardUp() != nullptr;
    o.cardClose = cardCloseRect();
    return o;
}

void DesktopApp::afterFrame(double dt, bool draw) {
    waitForFonts();
    const SceneObject* root = engine_.root();
    if (root) renderer_->advance(*root, dt);
    if (draw) renderer_->draw(root, overlay(), clock_);
}

bool DesktopApp::step(double realSeconds) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    if (quit_) return false;
    if (!options_.ads.cardUp()) input_->update(realSeconds);
    const double candidate = firstFrame_ ? 0.0 : clock_ + std::clamp(realSeconds, 0.0, kMaxFrameSeconds);
    double dt = 0;
    if (engine_.runFrame(candidate)) {
        dt = firstFrame_ ? 0.0 : candidate - clock_;
        clock_ = candidate;
        firstFrame_ = false;
    }
    afterFrame(dt);
    return !quit_;
}

bool DesktopApp::frameAt(double gameTime, bool draw) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);
    // Held keys drag the view on the same clock the frames are on.
    if (!options_.ads.cardUp()) input_->update(firstFrame_ ? 0.0 : std::max(0.0, gameTime - clock_));
    double dt = 0;
    const bool advanced = engine_.runFrame(gameTime);
    if (advanced) {
        dt = firstFrame_ ? 0.0 : gameTime - clock_;
        clock_ = gameTime;
        firstFrame_ = false;
    }
    afterFrame(dt, draw);
    return advanced;
}

void DesktopApp::redraw() {
    waitForFonts();
    renderer_->invalidate();
    renderer_->draw(engine_.root(), overlay(), clock_, false);
}

int DesktopApp::runFrames(long maxFrames) {
    double last = realNow();
    double deadline = last;
    double presentedGap = kFrameCap;  // a running average of the time between shown frames
    double lastShown = -1;
    bool announced = false;
    long frames = 0;
    while (true) {
        const double t0 = realNow();
        double real = std::min(t0 - last, kMaxFrameSeconds);
        last = t0;
        if (stalled_) {
            // Rasterising a new scene is not game time.
            real = std::min(real, kFrameCap);
            stalled_ = false;
        }
        if (!step(real)) break;
        const bool shown = renderer_->lastFrame().drawn;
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

        if (!focused_ && !shown) {
            // Standing still: sleep until something happens.
            SDL_WaitEventTimeout(nullptr, 100);
            deadline = realNow();
            continue;
        }
        // Vsync paces a shown frame when it really waits; otherwise the cap does.
        if (shown && vsync_ && presentedGap >= 0.005) {
            deadline = realNow();
            continue;
        }
        deadline += kFrameCap;
        const double now = realNow();
        if (deadline < now - kFrameCap) deadline = now;
        if (deadline > now) SDL_Delay(static_cast<Uint32>((deadline - now) * 1000));
    }
    return 0;
}

}  // namespace qm::desktop
