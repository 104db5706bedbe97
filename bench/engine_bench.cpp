// The engine's frame costs: the scheduler under many timed routines, and one frame of a
// scene about the size of the office with its scripts and routines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"

namespace qm {
namespace {

constexpr double kDt = 1.0 / 60.0;

// Starts `count` routines, each waiting random lengths in [0.5, 2] s over and over.
class Swarm : public Script {
public:
    int count = 0;
    std::uint64_t wakes = 0;

    Routine wander() {
        for (;;) {
            co_await waitSeconds(random().rangeFloat(0.5f, 2.0f));
            ++wakes;
        }
    }

protected:
    void start() override {
        for (int i = 0; i < count; ++i) startRoutine(wander());
    }
};

void BM_SchedulerFrame(benchmark::State& state) {
    FakeResources resources;
    Engine engine(resources);
    Swarm* swarm = nullptr;
    const int routines = static_cast<int>(state.range(0));
    engine.addScene("Night", [&](SceneObject& root, Engine&) {
        swarm = &root.addChild("Swarm").addScript<Swarm>();
        swarm->count = routines;
    });
    engine.startScene("Night");
    std::uint64_t frame = 0;
    // Two seconds first, so every routine is in its steady rhythm.
    for (; frame < 120; ++frame) engine.runFrame(static_cast<double>(frame) * kDt);
    const std::uint64_t wakesBefore = swarm->wakes;
    const std::uint64_t framesBefore = frame;

    for (auto _ : state) {
        engine.runFrame(static_cast<double>(frame) * kDt);
        ++frame;
    }
    state.counters["routines"] = static_cast<double>(engine.scheduler().count());
    state.counters["wakes/frame"] =
        static_cast<double>(swarm->wakes - wakesBefore) / static_cast<double>(frame - framesBefore);
    state.SetItemsProcessed(static_cast<std::int64_t>(swarm->wakes - wakesBefore));
}
BENCHMARK(BM_SchedulerFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A script with a little work in each update: it sways its object and keeps a reading.
class Sway : public Script {
public:
    double phase = 0;
    float reading = 0;

    // A light that flickers: its first child goes off and on, or else its picture.
    Routine flicker() {
        for (;;) {
            co_await waitSeconds(random().rangeFloat(0.1f, 1.0f));
            if (object().childCount() > 0) {
                SceneObject& light = object().childAt(0);
                light.setVisible(!light.visible());
            } else if (Picture* picture = object().picture()) {
                picture->enabled = !picture->enabled;
            }
        }
    }
    Routine watch() {
        co_await until([this] { return reading > 100.0f; });
    }

protected:
    void update(float dt) override {
        phase += dt;
        object().position.x = static_cast<float>(100.0 + 20.0 * std::sin(phase));
        reading = reading * 0.99f + static_cast<float>(object().worldPosition().y) * 0.01f;
    }
};

// 1,000 objects: 10 rooms of 9 panels of 10 leaves (the rooms and panels among them).
// Every tenth object carries a script (100 in all); every fifth script runs a flicker
// routine, and every fifth another waits on a condition.
void BM_SceneFrame(benchmark::State& state) {
    FakeResources resources;
    Engine engine(resources);
    int objects = 0;
    int scripts = 0;
    engine.addScene("Office", [&](SceneObject& root, Engine&) {
        auto made = [&](SceneObject& o) -> SceneObject& {
            if (objects++ % 10 == 0) {
                o.addScript<Sway>();
                ++scripts;
            }
            return o;
        };
        for (int r = 0; r < 10; ++r) {
            SceneObject& room = made(root.addChild("Room" + std::to_string(r)));
            for (int p = 0; p < 9; ++p) {
                SceneObject& panel = made(room.addChild("Panel" + std::to_string(p)));
                panel.position = {static_cast<float>(p * 10), static_cast<float>(r * 10), 0};
                for (int l = 0; l < 10; ++l) {
                    made(panel.addChild("Leaf" + std::to_string(l))).addPicture().path = "Images/Leaf";
                }
            }
        }
    });
    engine.startScene("Office");
    // Routines start once the scene runs, as the game's scripts start theirs in start().
    int routines = 0;
    int index = 0;
    std::vector<SceneObject*> stack{engine.root()};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& s : o->scripts()) {
            auto& sway = static_cast<Sway&>(*s);
            if (index % 5 == 0) {
                sway.startRoutine(sway.flicker());
                ++routines;
            } else if (index % 5 == 1) {
                sway.startRoutine(sway.watch());
                ++routines;
            }
            ++index;
        }
        for (std::size_t i = 0; i < o->childCount(); ++i) stack.push_back(&o->childAt(i));
    }
    std::uint64_t frame = 0;
    for (auto _ : state) {
        engine.runFrame(static_cast<double>(frame) * kDt);
        ++frame;
    }
    state.counters["objects"] = objects;
    state.counters["scripts"] = scripts;
    state.counters["routines"] = routines;
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qm
