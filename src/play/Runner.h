// Plays the game headlessly from a seed and a timed script, scene after scene as the game
// asks for them, and writes what a player would see and hear to the trace. Keeps its own
// clock (frame k at k * dt) that runs on while the game has no focus; the game's time
// advances only in focused frames. An automatic player plays along, and the run has
// offline advertising networks and a share sheet that copies to a clipboard. The runner
// program and the browser's headless page play through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "play/Actions.h"
#include "play/Player.h"
#include "play/RunSetup.h"
#include "play/Snapshot.h"
#include "play/Trace.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdSdks.h"
#include "platform/services/Analytics.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"
#include "session/GameSession.h"

namespace qm::play {

// Until the setup's end time; the game asked for a scene that does not exist; or an
// in-process caller (the balance report) asked the run to stop.
enum class EndReason { Until, Scene, Stop };
std::string_view endReasonName(EndReason reason);

// The run's share sheet: the desktop's, copying the message to a clipboard in memory and
// telling the player so, that also keeps every step and every message it was handed.
class RunShareBridge final : public ClipboardShareBridge {
public:
    RunShareBridge(Clipboard& clipboard, Notice notice) : ClipboardShareBridge(clipboard, std::move(notice)) {}
    std::vector<ShareMessage> messages;

protected:
    void deliver(const ShareMessage& message) override {
        messages.push_back(message);
        ClipboardShareBridge::deliver(message);
    }
};

class Runner final : public ActionHost, public AudioObserver, public AnalyticsService {
public:
    // Adds the scenes the run can play; the game's list unless a test or benchmark
    // brings its own.
    using SceneList = std::function<void(Engine&)>;

    Runner(const RunSetup& setup, Resources& resources, SettingsStore& store, Trace& trace, SceneList scenes = {});
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Whether the scene the setup asks for exists; check before run().
    bool hasScene() const;
    // Plays frames until the setup's end time, until the game asks for a scene that
    // does not exist, or until stop(), then writes the "end" line.
    EndReason run();
    // The same run in slices, for a caller that must give control back now and then (a
    // browser page): plays up to `frames` more frames (the first call starts the scene)
    // and returns whether the run goes on; the "end" line is written when it stops.
    bool playFrames(std::uint64_t frames);
    // How the run ended, once playFrames has returned false.
    std::optional<EndReason> endReason() const { return ended_; }
    // Ends the run after the frame being played (for callers in the same process).
    void stop() { stopWanted_ = true; }

    Engine& engine() { return engine_; }
    // What the snapshot reads of the current scene.
    const SceneView& view() const { return view_; }
    const RunShareBridge& shareBridge() const { return share_; }
    const MemoryClipboard& clipboard() const { return clipboard_; }
    OfflineAdUnitSdk& adUnitSdk() { return adUnit_; }
    OfflinePlacementSdk& placementSdk() { return placement_; }
    // Whether a full-screen advertisement covers the game.
    bool adShown() const { return adUnit_.interstitialShown() || placement_.interstitialShown(); }

    // Hooks for callers in the same process: called in every frame after that frame's
    // actions and the automatic player and before it is played, with the runner's
    // clock; with every request to play, after its "sound" line; with every event,
    // after its "event" line.
    std::function<void(Engine& engine, double now)> beforeFrame;
    std::function<void(const PlayRecord& record)> onSound;
    std::function<void(const std::string& name, const EventValues& values)> onEvent;

    // ActionHost
    std::optional<std::string> tapFirstActive(std::span<const std::string> paths) override;
    std::optional<std::string> operate(std::span<const std::string> paths,
                                       const std::function<void(SceneObject&)>& act) override;
    void closeAd() override;
    void setPolicy(std::string_view policy) override;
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

    double gameTimeOfNextFrame() const { return static_cast<double>(focusedFrames_) * setup_.dt; }
    // The first active object among `paths` and the topmost taker at its centre, when
    // the game takes taps at all (it has focus and no advertisement covers it).
    SceneObject* reach(std::span<const std::string> paths, SceneObject** target);
    // Runs `f` as part of the frame about to be played, as a queued tap would: what it
    // starts counts its time from that frame's game time.
    template <class F>
    void inNextFrame(F&& f);
    void runAction(const Action& action);
    void writeActionLine(const std::optional<std::string>& hit);
    void playerFrame();
    void makePlayer();
    void writePlayerLine(std::string_view path, const SceneObject* hit);
    void stepDrag(double now);
    Vec2 dragPoint(const Drag& drag, double now) const;
    void announceScene();
    void sceneStarted();
    void sceneGone();
    void writeNotice(const std::string& notice);
    void writeState(std::string_view kind, std::optional<EndReason> reason);
    // Writes the "end" line; always false, for playFrames to return.
    bool end(EndReason reason);

    const RunSetup& setup_;
    SettingsStore& store_;
    Trace& trace_;
    FixedDeviceLanguage deviceLanguage_;
    MemoryClipboard clipboard_;
    RunShareBridge share_;
    GameSession session_;
    Engine& engine_;
    OfflineAdUnitSdk& adUnit_;
    OfflinePlacementSdk& placement_;
    SceneView view_;
    SceneWatch* watch_ = nullptr;
    const Action* currentAction_ = nullptr;
    bool actionWritten_ = false;
    bool announced_ = false;
    bool refused_ = false;
    bool stopWanted_ = false;
    bool focus_ = true;
    int snapshotsWanted_ = 0;
    std::uint64_t focusedFrames_ = 0;
    // Where a run played in slices stands: started, the next frame and action, and how it ended.
    bool started_ = false;
    std::uint64_t frame_ = 0;
    std::size_t nextAction_ = 0;
    std::optional<EndReason> ended_;
    std::optional<Drag> drag_;

    // Sounds heard, kept in records that are written over rather than made anew, so
    // that hearing a sound copies its names into strings that already have room.
    class Heard {
    public:
        void add(const PlayRecord& record) {
            if (count_ < slots_.size()) {
                slots_[count_] = record;
            } else {
                slots_.push_back(record);
            }
            ++count_;
        }
        void clear() { count_ = 0; }
        std::span<const PlayRecord> records() const { return {slots_.data(), count_}; }

    private:
        std::vector<PlayRecord> slots_;
        std::size_t count_ = 0;
    };

    // The automatic player of this scene, the sounds since it last played (and those it
    // is being handed), and the game time at which the scene started (its clock counts
    // from there).
    std::string policy_;
    std::unique_ptr<Player> player_;
    Heard heard_;
    Heard handed_;
    double sceneStartTime_ = 0;
    std::string pathText_;  // the path of what a tap reached, for its line
};

}  // namespace qm::play
