// The front end played headlessly: the scene list with the real main menu and extras
// screen (the other scenes empty, so a test sees only which one was loaded), stand-in
// resources, a store that records every write, and recorded analytics.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "platform/services/AdSdks.h"
#include "scenes/SceneBuilders.h"
#include "session/GameSession.h"
#include "settings/Parameters.h"
#include "settings/SettingsKeys.h"

namespace qm::test {

// One write to the store, as the game made it.
struct Write {
    std::string key;
    StoredValue value;
    bool operator==(const Write&) const = default;
};

inline void PrintTo(const Write& w, std::ostream* os) {
    *os << w.key << " = ";
    std::visit([os](const auto& v) { *os << v; }, w.value);
}

// A store that keeps its values in memory and remembers every write in order.
class RecordingStore final : public SettingsStore {
public:
    std::int32_t getInt(std::string_view key, std::int32_t fallback) const override {
        return inner.getInt(key, fallback);
    }
    float getFloat(std::string_view key, float fallback) const override { return inner.getFloat(key, fallback); }
    std::string getString(std::string_view key, std::string_view fallback = {}) const override {
        return inner.getString(key, fallback);
    }
    void setInt(std::string_view key, std::int32_t value) override {
        writes.push_back({std::string(key), value});
        inner.setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        writes.push_back({std::string(key), value});
        inner.setFloat(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        writes.push_back({std::string(key), std::string(value)});
        inner.setString(key, value);
    }
    bool hasKey(std::string_view key) const override { return inner.hasKey(key); }
    std::vector<StoredEntry> entries() const override { return inner.entries(); }

    MemoryStore inner;  // a test puts earlier runs' values here directly
    std::vector<Write> writes;
};

// Records events, and lets a test look at the game at the moment one is sent.
class WatchedAnalytics final : public AnalyticsService {
public:
    void customEvent(const std::string& name) override { customEvent(name, {}); }
    void customEvent(const std::string& name, const EventValues& values) override {
        events.push_back({name, values});
        if (onEvent) onEvent(name);
    }
    std::vector<AnalyticsEvent> events;
    std::function<void(const std::string&)> onEvent;
};

// An advertising network that fills every banner at once and never has a full-screen
// advertisement; a test sees which banners are up.
class BannerWatch final : public AdUnitSdk {
public:
    void initialize(InitializationCompletion completion) override { completion({true}); }
    std::shared_ptr<BannerView> createBanner(const std::string&, BannerAnchor anchor) override {
        auto banner = std::make_shared<Banner>(anchor);
        banners_.push_back(banner);
        return banner;
    }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string&) override {
        return std::make_shared<NoInterstitial>();
    }

    // The anchors of the banners on screen, oldest first.
    std::vector<BannerAnchor> showing() const {
        std::vector<BannerAnchor> up;
        for (const auto& b : banners_) {
            if (b->loaded && !b->destroyed) up.push_back(b->anchor);
        }
        return up;
    }

private:
    struct Banner final : BannerView {
        explicit Banner(BannerAnchor at) : anchor(at) {}
        void load(const AdRequest&) override { loaded = true; }
        void destroy() override { destroyed = true; }
        BannerAnchor anchor;
        bool loaded = false;
        bool destroyed = false;
    };
    struct NoInterstitial final : InterstitialAd {
        void load(const AdRequest&) override {}
        bool isLoaded() const override { return false; }
        void show() override {}
    };
    std::vector<std::shared_ptr<Banner>> banners_;
};

using Banners = std::vector<BannerAnchor>;

class MenuTest : public ::testing::Test {
protected:
    // The game's scene list, in its order; only the front end's scenes are built.
    static void frontEndScenes(Engine& engine) {
        const auto empty = [](SceneObject&, Engine&) {};
        engine.addScene("StartScene", buildStartScene);
        for (int night = 1; night <= 7; ++night) engine.addScene("Night" + std::to_string(night), empty);
        engine.addScene("EndlessNight", empty);
        engine.addScene("CustomNightmare", empty);
        engine.addScene("MenuExtras", buildMenuExtrasScene);
    }

    // Progress of earlier runs, as the office and the endless night store it.
    void storeProgress(std::int32_t maxCompletedLevel) {
        store.inner.setInt(keys::kMaxCompletedLevel, maxCompletedLevel);
    }

    void startScene(std::string_view name) { ASSERT_TRUE(driver.start(name)); }

    // The scene that is showing after the frame in which a button asked for a load.
    const std::string& sceneAfterTheFrame() {
        driver.step();
        return engine.activeSceneName();
    }

    SceneObject& object(std::string_view path) const {
        SceneObject* o = driver.find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) std::abort();
        return *o;
    }
    bool shown(std::string_view path) const {
        SceneObject* o = driver.find(path);
        return o && o->activeInHierarchy();
    }
    // Taps the middle of the object, as a finger would, and plays the frame that takes
    // the tap; true when it was that object (and not something over it) that took it.
    bool tap(std::string_view path) {
        SceneObject* target = driver.find(path);
        if (!target || !target->activeInHierarchy()) return false;
        const Vec2 at = target->screenRect().center();
        const bool tookIt = engine.hitTest(at) == target;
        engine.queueTap(at);
        driver.step();
        return tookIt;
    }
    const std::string& text(std::string_view path) const { return object(path).text()->text; }

    template <class T>
    T& script(std::string_view path) const {
        if (T* found = object(path).script<T>()) return *found;
        ADD_FAILURE() << "no such script on " << path;
        std::abort();
    }

    // The game times at which `clip` was asked to play.
    std::vector<double> playTimes(std::string_view clip) const {
        std::vector<double> times;
        for (const PlayRecord& p : driver.playsOf(clip)) times.push_back(p.time);
        return times;
    }

    FakeResources resources;
    RecordingStore store;
    WatchedAnalytics analytics;
    BannerWatch ads;
    FixedDeviceLanguage device{SystemLanguage::English};
    std::ostringstream errors;
    GameSession session{SessionSetup{
        .resources = resources,
        .store = store,
        .deviceLanguage = device,
        .analytics = &analytics,
        .advertising = Advertising::Given,
        .adUnitSdk = &ads,
        .seed = 7,
        .errors = &errors,
        .scenes = frontEndScenes,
    }};
    Engine& engine = session.engine();
    HeadlessDriver driver{engine};
};

}  // namespace qm::test
