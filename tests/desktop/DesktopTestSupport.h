// The desktop game as the tests drive it: the game's scenes over the built assets (or a
// test's own resources), an in-memory store, recorded analytics, and a headless window
// (SDL's offscreen video, dummy audio) stepped at a fixed 60 frames a second. Input goes
// in as SDL events through the same handler the real loop uses.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdSdks.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "frontends/desktop/DesktopApp.h"
#include "platform/store/MemoryStore.h"
#include "session/GameSession.h"
#include "present/KeyMap.h"
#include "scenes/SoundCaptions.h"

namespace qm::test {

class DesktopRig {
public:
    static constexpr double kDt = 1.0 / 60.0;

    // Every night from seed 1 unless `seed` says otherwise (none: a fresh seed each night).
    explicit DesktopRig(Resources* resources = nullptr, int width = 1280, int height = 720,
                        bool firstStartWarning = false, std::optional<std::uint64_t> seed = 1,
                        present::PictureBudget budget = desktop::kPictureBudget)
        : files_(defaultAssetRoots()), resources_(resources ? *resources : files_) {
        session_.emplace(SessionSetup{
            .resources = resources_,
            .store = store_,
            .deviceLanguage = language_,
            .analytics = &analytics_,
            .errors = &errors,
        });
        engine_ = &session_->engine();
        desktop::DesktopOptions options;
        options.headless = true;
        options.window.width = width;
        options.window.height = height;
        options.bindings = present::gameKeyMap();
        options.captions = soundCaptions();
        options.hints = false;
        options.firstStartWarning = firstStartWarning;
        options.pictureBudget = budget;
        options.seed = seed;
        options.pictures = files_.picturePaths();
        options.ads = {session_->offlineAdUnit(), session_->offlinePlacement()};
        app_ = std::make_unique<desktop::DesktopApp>(*engine_, resources_, options, errors);
    }
    ~DesktopRig() {
        app_.reset();
        session_.reset();
    }

    Engine& engine() { return *engine_; }
    const std::vector<AnalyticsEvent>& events() const { return analytics_.events; }
    // The game's settings as stored: key and value, in order.
    std::vector<std::pair<std::string, StoredValue>> stored() const {
        std::vector<std::pair<std::string, StoredValue>> out;
        for (const StoredEntry& e : store_.entries()) out.emplace_back(e.key, e.value);
        return out;
    }
    OfflineAdUnitSdk& adUnit() { return *session_->offlineAdUnit(); }
    desktop::DesktopApp& app() { return *app_; }
    SceneObject& at(const std::string& path) {
        SceneObject* o = engine_->root()->find(path);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return *o;
    }

    // Starts a scene and plays its first frame.
    void start(const std::string& scene) {
        ASSERT_TRUE(app_->ok()) << app_->error();
        ASSERT_TRUE(engine_->startScene(scene));
        frame();
    }
    // One frame at the next fixed step of game time (drawn).
    bool frame() {
        const bool advanced = app_->frameAt(static_cast<double>(focusedFrames_) * kDt);
        if (advanced) ++focusedFrames_;
        return advanced;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void seconds(double s) { frames(static_cast<int>(s / kDt + 0.5)); }

    // The window point of a logical point.
    Vec2 window(Vec2 logical) const { return app_->windowLetterbox().toWindow(logical); }
    void click(Vec2 logical) {
        const Vec2 w = window(logical);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(w.x);
        e.button.y = static_cast<int>(w.y);
        app_->handleEvent(e);
        e.type = SDL_MOUSEBUTTONUP;
        app_->handleEvent(e);
    }
    void clickOn(const std::string& path) { click(at(path).screenRect().center()); }
    void key(SDL_Scancode code) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        app_->handleEvent(e);
        e.type = SDL_KEYUP;
        app_->handleEvent(e);
    }
    void hold(SDL_Scancode code, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.scancode = code;
        app_->handleEvent(e);
    }
    void windowEvent(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        app_->handleEvent(e);
    }

    // The frame as it would be shown now.
    struct Frame {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        std::uint32_t at(int x, int y) const {
            return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        }
    };
    Frame capture() {
        app_->screen().finishPending();
        app_->redraw();
        Frame f;
        EXPECT_TRUE(app_->capture(f.pixels, f.width, f.height));
        return f;
    }
    // How many pixels of the logical rectangle differ between two frames.
    int differing(const Frame& a, const Frame& b, Rect logical) const {
        const auto& box = app_->screen().letterbox();
        const float s = box.scale();
        int n = 0;
        const int x0 = std::max(0, box.viewport().x + static_cast<int>(logical.x * s));
        const int y0 = std::max(0, box.viewport().y + static_cast<int>(logical.y * s));
        const int x1 = std::min(a.width, box.viewport().x + static_cast<int>((logical.x + logical.w) * s));
        const int y1 = std::min(a.height, box.viewport().y + static_cast<int>((logical.y + logical.h) * s));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += a.at(x, y) != b.at(x, y);
        }
        return n;
    }

    std::ostringstream errors;

private:
    FileResources files_;
    Resources& resources_;
    MemoryStore store_;
    RecordingAnalytics analytics_;
    FixedDeviceLanguage language_{SystemLanguage::English};
    std::optional<GameSession> session_;
    Engine* engine_ = nullptr;  // the session's
    std::unique_ptr<desktop::DesktopApp> app_;
    std::uint64_t focusedFrames_ = 0;
};

}  // namespace qm::test
