// The custom and the endless night played headlessly: the game's scene list over
// stand-in resources, an in-memory store the test fills before the scene starts, and
// recorded analytics, with handles on the office and the enemy script.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "office/GameController.h"
#include "platform/engine/Headless.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"
#include "platform/store/MemoryStore.h"
#include "session/GameSession.h"

namespace qm::testing {

class ModeTest : public ::testing::Test {
protected:
    ModeTest() {
        resources.lengths["audio/enemy voice/polly run"] = 3.5;
        resources.lengths["audio/office/phone ring"] = 6.0;
    }
    ~ModeTest() override {
        driver.reset();
        session.reset();
    }

    // A fresh run on `scene` at `difficulty`, over what the test put in `store` (kept).
    template <class Night>
    Night& startMode(const std::string& scene, std::uint64_t seed = 1,
                     DifficultyLevel difficulty = DifficultyLevel::Normal) {
        driver.reset();
        session.reset();
        analytics.events.clear();
        shareBridge.messages.clear();
        session.emplace(SessionSetup{
            .resources = resources,
            .store = store,
            .deviceLanguage = language,
            .analytics = &analytics,
            .advertising = Advertising::Given,
            .share = &shareBridge,
            .difficulty = difficulty,
            .seed = seed,
        });
        driver = std::make_unique<HeadlessDriver>(session->engine(), frameDt);
        EXPECT_TRUE(driver->start(scene));
        gc = script<GameController>("GameController");
        EXPECT_NE(gc, nullptr);
        auto* night = script<Night>("Night");
        EXPECT_NE(night, nullptr);
        return *night;
    }

    template <class T>
    T* script(const std::string& path) const {
        SceneObject* o = driver->find(path);
        return o ? o->script<T>() : nullptr;
    }

    bool shown(const std::string& path) const {
        SceneObject* o = driver->find(path);
        return o && o->activeInHierarchy();
    }

    // Every bird picture on the monitor's feed or at the office doors now showing `enemy`.
    std::vector<std::string> picturesOf(const std::string& enemy) const {
        std::vector<std::string> out;
        for (const char* parent : {"camMenu/camView", "enemies"}) {
            SceneObject* o = driver->find(parent);
            if (!o) continue;
            for (std::size_t i = 0; i < o->childCount(); ++i) {
                SceneObject& c = o->childAt(i);
                if (c.name().rfind(enemy + " ", 0) == 0 && c.visible()) out.push_back(c.name());
            }
        }
        return out;
    }

    int eventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics.events) n += e.name == name;
        return n;
    }
    const AnalyticsEvent* lastEvent(const std::string& name) const {
        for (auto it = analytics.events.rbegin(); it != analytics.events.rend(); ++it) {
            if (it->name == name) return &*it;
        }
        return nullptr;
    }
    static const EventValue* valueOf(const AnalyticsEvent& event, const std::string& name) {
        for (const auto& [key, value] : event.values.items()) {
            if (key == name) return &value;
        }
        return nullptr;
    }

    // The scare noises of enemy moves played so far (Garry's cry is not one).
    int moveNoises() const {
        int n = 0;
        for (const auto& p : driver->plays()) {
            n += p.kind != PlayKind::Stop && p.clip.rfind("audio/scare noise/scare noise", 0) == 0;
        }
        return n;
    }

    // Steps frames until `read()` differs from `was`; the time of that frame, or -1.
    template <class Read>
    double firstChange(const std::string& was, Read read, double until) {
        while (driver->nextFrameTime() <= until + 1e-9) {
            driver->step();
            if (read() != was) return driver->time();
        }
        return -1;
    }

    double frameDt = 1.0 / 60;
    FakeResources resources;
    MemoryStore store;
    RecordingAnalytics analytics;
    FixedDeviceLanguage language{SystemLanguage::English};
    RecordingShareBridge shareBridge;
    std::optional<GameSession> session;
    std::unique_ptr<HeadlessDriver> driver;
    GameController* gc = nullptr;
};

}  // namespace qm::testing
