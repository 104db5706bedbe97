// Plays one scene headlessly from a seed and a timed script and writes what a player
// would see and hear to the trace. Keeps its own clock (frame k at k * dt) that runs on
// while the game has no focus; the game's time advances only in focused frames.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Actions.h"
#include "Options.h"
#include "Snapshot.h"
#include "Trace.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"

namespace qm::sim {

enum class EndReason { Until, Scene };
std::string_view endReasonName(EndReason reason);

class Runner final : public ActionHost, public AudioObserver, public AnalyticsService {
public:
    // Adds the scenes the run can play; the game's list unless a test or benchmark
    // brings its own.
    using SceneList = std::function<void(Engine&)>;

    Runner(const Options& options, Resources& resources, SettingsStore& store, Trace& trace,
           SceneList scenes = {});
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Whether the scene the options ask for exists; check before run().
    bool hasScene() const;
    // Plays frames until the options' end time, or until the game asks for a scene that
    // does not exist, then writes the "end" line.
    EndReason run();

    Engine& engine() { return engine_; }
    // The share sheet of this device: it records every step and message.
    const RecordingShareBridge& shareBridge() const { return share_; }

    // Hooks for what plays along with the script (an automatic player): called in every
    // frame after that frame's actions and before it is played, with the runner's clock;
    // and with every request to play, after its "sound" line.
    std::function<void(Engine& engine, double now)> beforeFrame;
    std::function<void(const PlayRecord& record)> onSound;

    // ActionHost
    std::optional<std::string> tapFirstActive(std::span<const std::string> paths) override;
    void setFocus(bool hasFocus) override;
    void drag(Vec2 from, Vec2 to, double seconds) override;
    void snapshot() override { ++snapshotsWanted_; }

    // AudioObserver: a "sound" line for every request to play.
    void onPlay(const PlayRecord& record) override;

    // AnalyticsService: an "event" line for every event.
    void customEvent(const std::string& name) override;
    void customEvent(const std::string& name, const EventValues& values) override;

private:
    class SceneWatch;
    // A finger: pressed in the action's frame, moved along the line in the frames after,
    // at the end point in the first frame at or after start + seconds, lifted in the next.
    struct Drag {
        enum class Phase { Pressed, Moving, Lifting };
        Vec2 from;
        Vec2 to;
        double start = 0;
        double seconds = 0;
        Phase phase = Phase::Pressed;
    };

    double gameTimeOfNextFrame() const { return static_cast<double>(focusedFrames_) * options_.dt; }
    void runAction(const Action& action);
    void writeActionLine(const std::optional<std::string>& hit);
    void stepDrag(double now);
    Vec2 dragPoint(const Drag& drag, double now) const;
    void announceScene();
    void sceneStarted();
    void sceneGone();
    void writeState(std::string_view kind, std::optional<EndReason> reason);

    const Options& options_;
    SettingsStore& store_;
    Trace& trace_;
    FixedDeviceLanguage deviceLanguage_;
    RecordingShareBridge share_;
    Engine engine_;
    SceneView view_;
    SceneWatch* watch_ = nullptr;
    const Action* currentAction_ = nullptr;
    bool actionWritten_ = false;
    bool announced_ = false;
    bool refused_ = false;
    bool focus_ = true;
    int snapshotsWanted_ = 0;
    std::uint64_t focusedFrames_ = 0;
    std::optional<Drag> drag_;
};

}  // namespace qm::sim
