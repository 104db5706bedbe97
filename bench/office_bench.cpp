// What the office costs the frame loop: one frame with everything switched on (both
// doors closed, both lights lit, the monitor open, a drag held), and a whole quiet night
// of 359 game seconds at 60 frames a second, with its speed against real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "enemies/NightController.h"
#include "office/GameController.h"
#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "scenes/OfficeScene.h"
#include "session/GameSession.h"

namespace qm {
namespace {

// A fresh run of the game on a quiet night 1 at Normal, over stand-in resources.
class QuietOffice {
public:
    QuietOffice() {
        resources_.lengths["audio/office/phone ring"] = 6.0;
        resources_.lengths["audio/enemy voice/polly run"] = 3.5;
        session_.emplace(SessionSetup{
            .resources = resources_,
            .store = store_,
            .deviceLanguage = language_,
            .analytics = &analytics_,
            .advertising = Advertising::Given,
            .difficulty = DifficultyLevel::Normal,
            .scenes =
                [this](Engine& engine) {
                    engine.addScene("StartScene", [](SceneObject&, Engine&) {});
                    engine.addScene("Night1", nightScene<PlainNight>([this](OfficeScene& office, PlainNight&) {
                                        controller_ = office.controller;
                                    }));
                },
        });
        driver_ = std::make_unique<HeadlessDriver>(session_->engine(), 1.0 / 60.0);
        driver_->start("Night1");
    }
    ~QuietOffice() {
        driver_.reset();
        session_.reset();
    }

    HeadlessDriver& driver() { return *driver_; }
    GameController& office() { return *controller_; }
    RecordingAnalytics& analytics() { return analytics_; }

private:
    FakeResources resources_;
    MemoryStore store_;
    RecordingAnalytics analytics_;
    FixedDeviceLanguage language_{SystemLanguage::English};
    std::optional<GameSession> session_;
    std::unique_ptr<HeadlessDriver> driver_;
    GameController* controller_ = nullptr;
};

void BM_OfficeFrameWithEverythingOn(benchmark::State& state) {
    QuietOffice run;
    HeadlessDriver& driver = run.driver();
    driver.step();
    driver.tap("Office/doorButtons/LeftDoorButton");
    driver.tap("Office/doorButtons/RightDoorButton");
    driver.tap("Office/doorButtons/LeftLightButton");
    driver.tap("Office/doorButtons/RightLightButton");
    driver.tap("computer/MonitorButton");
    driver.pointerDown({960, 540});
    driver.step();
    driver.pointerMove({700, 540});
    GameController& office = run.office();
    for (auto _ : state) {
        // Kept short of the blackout and of 6 AM, so every frame drains and ticks.
        office.energy = 100;
        office.hour = 0;
        driver.step();
    }
    state.SetItemsProcessed(state.iterations());
    if (!office.camMenuIsOpen || !office.leftLightIsOn) state.SkipWithError("the office switched itself off");
}
BENCHMARK(BM_OfficeFrameWithEverythingOn);

void BM_QuietNightToSixAm(benchmark::State& state) {
    constexpr double kNight = 359;  // game seconds from 12 AM to 6 AM on Normal
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<QuietOffice>();
        state.ResumeTiming();
        run->driver().runUntil(kNight);
        benchmark::DoNotOptimize(run->office().isGameOver);
        state.PauseTiming();
        if (!run->office().isGameOver) state.SkipWithError("the night was not won at 6 AM");
        run.reset();
        state.ResumeTiming();
    }
    // Game seconds played per second of wall time.
    state.counters["x_realtime"] =
        benchmark::Counter(kNight * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_QuietNightToSixAm)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm
