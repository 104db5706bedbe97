// Shared pieces of the engine tests: a headless engine with fake resources, a log that
// scripts write what they hear into, a script that records its lifecycle, and a guard
// that counts how often a routine's frame was torn down.
#pragma once

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Headless.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Script.h"

namespace qm::test {

using Log = std::vector<std::string>;

// One engine as a test drives it: fake resources, errors caught in a string, and the
// headless driver stepping a fixed dt.
struct Harness {
    explicit Harness(double dt = 1.0 / 60.0) : driver(engine, dt) { engine.setErrorStream(errors); }

    FakeResources resources;
    Engine engine{resources};
    std::ostringstream errors;
    HeadlessDriver driver;
};

// Lives in a routine's frame; counts its own destruction.
class Guard {
public:
    explicit Guard(int& destroyed) : destroyed_(&destroyed) {}
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    ~Guard() { ++*destroyed_; }

private:
    int* destroyed_;
};

// Records "name.enable", "name.disable", "name.start", "name.update", "name.focus(true)"
// and "name.focus(false)", and runs what a test hooks onto start and update.
class Probe : public Script {
public:
    Probe(Log& log, std::string name) : log_(log), name_(std::move(name)) {}

    std::function<void(Probe&)> onStartDo;
    std::function<void(Probe&)> onUpdateDo;
    bool logUpdates = true;
    int updates = 0;
    std::vector<float> dts;

    int ticks = 0;
    std::vector<double> tickTimes;  // logical times of the ticks

    // Ticks every `period` seconds, logging "name.tick"; counts its frame's teardown.
    Routine tick(double period, int* destroyed) {
        Guard guard(*destroyed);
        for (;;) {
            co_await waitSeconds(period);
            ++ticks;
            tickTimes.push_back(now());
            log_.push_back(name_ + ".tick");
        }
    }

    const std::string& name() const { return name_; }
    Log& log() const { return log_; }
    using Script::now;
    using Script::random;

protected:
    void onEnable() override { log_.push_back(name_ + ".enable"); }
    void onDisable() override { log_.push_back(name_ + ".disable"); }
    void start() override {
        log_.push_back(name_ + ".start");
        if (onStartDo) onStartDo(*this);
    }
    void update(float dt) override {
        ++updates;
        dts.push_back(dt);
        if (logUpdates) log_.push_back(name_ + ".update");
        if (onUpdateDo) onUpdateDo(*this);
    }
    void onFocus(bool hasFocus) override { log_.push_back(name_ + (hasFocus ? ".focus(true)" : ".focus(false)")); }

private:
    Log& log_;
    std::string name_;
};

// The first script of the object at `path`, known to be a Probe.
inline Probe& probeAt(HeadlessDriver& driver, std::string_view path) {
    return static_cast<Probe&>(*driver.find(path)->scripts().front());
}

// The entries of `log` that end with `suffix`, in order.
inline Log entriesEndingWith(const Log& log, std::string_view suffix) {
    Log out;
    for (const auto& e : log) {
        if (e.size() >= suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(e);
        }
    }
    return out;
}

// Position of the first `entry` in `log` at or after `from`, or -1.
inline long indexIn(const Log& log, std::string_view entry, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i) {
        if (log[i] == entry) return static_cast<long>(i);
    }
    return -1;
}

inline long countIn(const Log& log, std::string_view entry) { return std::count(log.begin(), log.end(), entry); }

}  // namespace qm::test
