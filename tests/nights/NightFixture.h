// A story night played headlessly: the game's scene list over stand-in resources, an
// in-memory store and recorded analytics, with handles on the office and the night.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "enemies/NightController.h"
#include "office/Doors.h"
#include "office/GameController.h"
#include "platform/engine/Headless.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "session/GameSession.h"

namespace qm::testing {

class NightTest : public ::testing::Test {
protected:
    NightTest() {
        resources.lengths["audio/enemy voice/polly run"] = 3.5;
        resources.lengths["audio/office/phone ring"] = 6.0;
    }
    ~NightTest() override {
        driver.reset();
        session.reset();
    }

    // A fresh run of the game (store, events and clock start anew) on `scene`.
    template <class Night>
    Night& startNight(const std::string& scene, std::uint64_t seed = 1,
                      DifficultyLevel difficulty = DifficultyLevel::Easy) {
        driver.reset();
        session.reset();
        store = MemoryStore();
        analytics.events.clear();
        session.emplace(SessionSetup{
            .resources = resources,
            .store = store,
            .deviceLanguage = language,
            .analytics = &analytics,
            .advertising = Advertising::Given,
            .difficulty = difficulty,
            .seed = seed,
        });
        driver = std::make_unique<HeadlessDriver>(session->engine(), frameDt);
        EXPECT_TRUE(driver->start(scene));
        gc = script<GameController>("GameController");
        auto* night = script<Night>("Night");
        EXPECT_NE(night, nullptr);
        return *night;
    }

    // Night `n` at `difficulty`, stepping at `dt`.
    void startNightAt(int n, std::uint64_t seed, DifficultyLevel difficulty, double dt) {
        frameDt = dt;
        startNight<NightController>("Night" + std::to_string(n), seed, difficulty);
        EXPECT_EQ(gc->Difficulty, difficulty);
    }

    // The birds keep walking but never get in: the office's door checks and Polly's run
    // start no attack once the night counts as over (the clock stops with it).
    void keepTheBirdsOut() { gc->isGameOver = true; }

    template <class T>
    T* script(const std::string& path) const {
        SceneObject* o = driver->find(path);
        return o ? o->script<T>() : nullptr;
    }

    bool shown(const std::string& path) const {
        SceneObject* o = driver->find(path);
        return o && o->activeInHierarchy();
    }
    bool onCamera(const std::string& picture) const { return shown("camMenu/camView/" + picture); }

    int eventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : analytics.events) n += e.name == name;
        return n;
    }
    // The first time after `from` at which `position` differs from `was`, stepping frames.
    double firstChange(const std::string& was, const std::string& (*read)(NightController&), NightController& night,
                       double until) {
        while (driver->nextFrameTime() <= until) {
            driver->step();
            if (read(night) != was) return driver->time();
        }
        return -1;
    }

    double frameDt = 1.0 / 60;
    FakeResources resources;
    MemoryStore store;
    RecordingAnalytics analytics;
    FixedDeviceLanguage language{SystemLanguage::English};
    std::optional<GameSession> session;
    std::unique_ptr<HeadlessDriver> driver;
    GameController* gc = nullptr;
};

inline const std::string& bertOf(NightController& n) { return n.bertPosition; }
inline const std::string& ronaldOf(NightController& n) { return n.ronaldPosition; }
inline const std::string& garryOf(NightController& n) { return n.garryPosition; }

}  // namespace qm::testing
