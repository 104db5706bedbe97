// Replays on a whole quiet night (the custom night with every bird and the toys off, 12 AM
// to the victory at 6 AM on Normal, 60 frames a second of real-like lengths): the night
// played alone and with the recorder listening, what a frame costs the recorder, the
// file's size, and checking and playing the file back.
#include <benchmark/benchmark.h>

#include <iostream>
#include <optional>
#include <string>

#include "platform/engine/Resources.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/store/MemoryStore.h"
#include "replay/Playback.h"
#include "replay/Recorder.h"
#include "replay/RulesVersion.h"
#include "session/GameSession.h"
#include "settings/SettingsKeys.h"

namespace {

constexpr double kNight = 360;  // game seconds, past the victory at 6 AM on Normal

std::vector<qm::StoredEntry> quietSettings() {
    using namespace qm::keys;
    return {{std::string(kBertHere), 0},
            {std::string(kGarryHere), 0},
            {std::string(kPollyHere), 0},
            {std::string(kRonaldHere), 0},
            {std::string(kToysHere), 0}};
}

// The night as the desktop plays it: frames of whole microseconds about 1/60 s long.
std::string playQuietNight(qm::Resources& resources, bool record, std::size_t& frames) {
    qm::MemoryStore store(quietSettings());
    qm::FixedDeviceLanguage language(qm::SystemLanguage::English);
    qm::GameSession session(qm::SessionSetup{
        .resources = resources, .store = store, .deviceLanguage = language, .difficulty = qm::DifficultyLevel::Normal});
    qm::Engine& engine = session.engine();
    std::string kept;
    std::optional<qm::replay::Recorder> recorder;
    if (record) {
        recorder.emplace(
            engine, [&engine](int index) { return engine.sceneKind(index) == qm::SceneKind::Night; },
            [&kept](std::string bytes, const qm::replay::Start&) { kept = std::move(bytes); }, std::cerr);
    }
    engine.startScene("CustomNightmare");
    double clock = 0;
    frames = 0;
    for (std::uint64_t k = 0; clock < kNight; ++k) {
        clock = qm::replay::afterMicroseconds(clock, 16667 - 500 + (k * 7919) % 1000);
        engine.runFrame(clock);
        ++frames;
    }
    if (recorder) recorder->finish();
    return kept;
}

void BM_QuietNight(benchmark::State& state) {
    qm::FileResources resources(qm::defaultAssetRoots());
    const bool record = state.range(0) != 0;
    std::size_t frames = 0, bytes = 0;
    for (auto _ : state) bytes = playQuietNight(resources, record, frames).size();
    state.counters["frames"] = static_cast<double>(frames);
    if (record) {
        state.counters["replay_bytes"] = static_cast<double>(bytes);
        state.counters["bytes_per_frame"] = static_cast<double>(bytes) / static_cast<double>(frames);
    }
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(frames * state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// What a frame costs the recorder alone: its observer calls, with nothing else running.
void BM_RecorderPerFrame(benchmark::State& state) {
    qm::replay::Start start;
    start.scene = "CustomNightmare";
    start.random = {1, 2, 3, 4};
    qm::replay::Writer writer(start);
    double clock = 0;
    std::uint64_t k = 0;
    for (auto _ : state) {
        clock = qm::replay::afterMicroseconds(clock, 16667 - 500 + (k++ * 7919) % 1000);
        if (!writer.add(qm::replay::Event::frame(clock))) {
            state.PauseTiming();
            writer = qm::replay::Writer(start);
            clock = 0;
            state.ResumeTiming();
        }
    }
}

void BM_CheckAndPlayBack(benchmark::State& state) {
    qm::FileResources resources(qm::defaultAssetRoots());
    std::size_t frames = 0;
    const std::string night = playQuietNight(resources, true, frames);
    for (auto _ : state) {
        const qm::replay::Replay replay = qm::replay::Replay::parse(night, qm::replay::kRulesVersion);
        qm::replay::Watching watching(replay);
        qm::GameSession session(watching.setup(resources, nullptr));
        qm::replay::Watching::silence(session);
        qm::replay::Playback playback(session.engine(), replay);
        playback.start();
        while (playback.step()) {
        }
        if (playback.parted()) state.SkipWithError(playback.parted()->c_str());
    }
    state.counters["x_realtime"] =
        benchmark::Counter(kNight * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CheckOnly(benchmark::State& state) {
    qm::FileResources resources(qm::defaultAssetRoots());
    std::size_t frames = 0;
    const std::string night = playQuietNight(resources, true, frames);
    for (auto _ : state) benchmark::DoNotOptimize(qm::replay::Replay::parse(night, qm::replay::kRulesVersion).ok());
    state.SetBytesProcessed(static_cast<std::int64_t>(night.size() * state.iterations()));
}

}  // namespace

BENCHMARK(BM_QuietNight)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecorderPerFrame);
BENCHMARK(BM_CheckAndPlayBack)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CheckOnly)->Unit(benchmark::kMicrosecond);
