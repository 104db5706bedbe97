/*
 * Builds the session a replay is watched in and plays the recording back into an engine.
 * Playback::start() restores the recorded clock, pointer and hold before it starts the scene;
 * step() then queues input up to the next frame event and runs that frame, and advanceTo() repeats
 * it up to a given time. As the engine's input observer, Playback acts only when the scene is
 * built, to restore the random state. A departure from the recording goes through part(), after
 * which step() plays nothing more.
 */
#include "replay/Playback.h"

#include "platform/services/AdSdks.h"

namespace qm::replay {

// --- Watching -------------------------------------------------------------------------------

Watching::Watching(const Replay& replay) : replay_(replay), store_(replay.start().settings) {}

// The setup points at this object's clipboard, so the Watching must live as long as the session
// may use it.
SessionSetup Watching::setup(Resources& resources, std::ostream* errors) {
    return SessionSetup{
        .resources = resources,
        .store = store_,
        .deviceLanguage = language_,
        .analytics = nullptr,
        .advertising = Advertising::Offline,
        .clipboard = &clipboard_,
        .difficulty = replay_.start().difficulty,
        .errors = errors,
    };
}

void Watching::silence(GameSession& session) {
    // The casts bring both pointers to one type for the list; either may be null and is then
    // skipped.
    for (OfflineAdNetwork* network : {static_cast<OfflineAdNetwork*>(session.offlineAdUnit()),
                                      static_cast<OfflineAdNetwork*>(session.offlinePlacement())}) {
        if (!network) continue;
        network->failures.initialization = true;
        network->failures.allLoads = true;
        network->failures.allShows = true;
    }
}

// --- Playback -------------------------------------------------------------------------------

Playback::Playback(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay), events_(replay.events()) {}

Playback::~Playback() {
    // Leaves an observer set since then in place, and otherwise keeps the engine from holding a
    // pointer to a destroyed object.
    if (engine_.inputObserver() == this) engine_.setInputObserver(nullptr);
}

bool Playback::part(std::string why) {
    parted_ = std::move(why);
    finished_ = true;
    return false;
}

bool Playback::start() {
    // A second call does not restart the night; it tells whether there is still something to play.
    if (started_) return !finished_;
    started_ = true;
    const Start& s = replay_.start();
    scene_ = engine_.sceneIndex(s.scene);
    if (scene_ < 0) return part("this game has no scene \"" + s.scene + "\"");
    engine_.setDevelopmentEnvironment(s.development);
    engine_.restoreFrame(s.time, s.frame, s.focus, s.played);
    engine_.restorePointer(s.pointer);
    engine_.setHeld(s.held);
    // The night ends where it was left: the scene it asks for then is never loaded.
    engine_.keepScene(true);
    // Set before startScene(), with scene_ already known, so that no sceneBuilding() call it leads
    // to is missed.
    engine_.setInputObserver(this);
    engine_.startScene(s.scene);
    return true;
}

void Playback::sceneBuilding(int index) {
    // Whatever seeded the generator for a new night, the recorded night's state goes on.
    if (index == scene_) engine_.random().setState(replay_.start().random);
}

bool Playback::step() {
    if (!started_ || finished_) return false;
    using K = Event::Kind;
    Event e;
    while (events_.next(e)) {
        switch (e.kind) {
        case K::Tap: engine_.queueTap(e.point); break;
        case K::KeyTap: engine_.queueKeyTap(e.point, e.role, e.roleIndex); break;
        case K::PointerDown: engine_.queuePointerDown(e.point); break;
        case K::PointerMove: engine_.queuePointerMove(e.point); break;
        case K::PointerUp: engine_.queuePointerUp(e.point); break;
        case K::Focus: engine_.queueFocus(e.on); break;
        case K::Hold: engine_.setHeld(e.on); break;
        case K::Frame:
        case K::StillFrame: {
            const bool passes = e.kind == K::Frame;
            // A still frame runs at the engine's present time, so no game time should pass. The
            // result must agree with the recorded kind, or the playback has parted.
            const bool passed = engine_.runFrame(passes ? e.time : engine_.time());
            ++frames_;
            if (passed != passes) {
                return part("frame " + std::to_string(frames_) +
                            (passes ? " passed no game time" : " passed game time") + " where it " +
                            (passes ? "did" : "did not"));
            }
            // Asking for a scene is expected on the last frame only: at frame 480 of 500 it parts
            // with 20 frames left.
            if (engine_.sceneAsked() && frames_ < replay_.frames()) {
                return part("the night was left " + std::to_string(replay_.frames() - frames_) +
                            " frames before its recording ends");
            }
            if (frames_ == replay_.frames()) finished_ = true;
            return true;
        }
        }
    }
    finished_ = true;
    return false;
}

// The search runs on a copy of the position, so step() still meets the input passed over here.
// `any` tells a still frame from the end, as both return nullopt.
std::optional<double> Playback::nextFrameTime(bool& any) const {
    Replay::Events ahead = events_;
    Event e;
    any = false;
    while (ahead.next(e)) {
        if (e.kind == Event::Kind::Frame) {
            any = true;
            return e.time;
        }
        if (e.kind == Event::Kind::StillFrame) {
            any = true;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

double Playback::advanceTo(double seconds, int maxFrames) {
    const double before = engine_.time();
    // maxFrames also bounds a run of still frames, which have no time to wait for.
    for (int n = 0; n < maxFrames && !finished_; ++n) {
        bool any = false;
        const std::optional<double> t = nextFrameTime(any);
        if (!any) {
            finished_ = true;
            break;
        }
        // Counted from the night's start, not from the last call: with a start at 100 and
        // `seconds` 5, a frame at 105 plays and one at 105.1 waits.
        if (t && *t - replay_.start().time > seconds) break;
        if (!step()) break;
    }
    return engine_.time() - before;
}

}  // namespace qm::replay
