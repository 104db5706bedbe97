// Records the nights an engine plays. It hears everything that reaches the engine and,
// from the moment a night's scene starts to be built until the game leaves it (or
// finish()), keeps it as a replay in memory, handed over whole when the night ends.
// Nothing here touches a file or waits, so recording never slows a frame. Every front
// end records this way: the desktop, and the browser with a keeper of its own.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "replay/Replay.h"

namespace qm::replay {

class Recorder final : public InputObserver {
public:
    // Whether the scene of this build index is a night to record.
    using IsNight = std::function<bool(int sceneIndex)>;
    // A finished night: its replay file and its start. Called on the frame loop, so it
    // hands the bytes on and returns.
    using Keep = std::function<void(std::string bytes, const Start& start)>;

    // Becomes the engine's input observer.
    Recorder(Engine& engine, IsNight isNight, Keep keep, std::ostream& err);
    // Finishes and keeps the night being recorded, and stops listening.
    ~Recorder() override;
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Ends the night being recorded here, as if the game had left it (the player watches
    // it again, or the window closes); nothing when none is.
    void finish();
    bool recording() const { return writer_.has_value(); }

    void queued(Pointer kind, Vec2 point, ControlRole role, int roleIndex) override;
    void focusQueued(bool hasFocus) override;
    void holdChanged(bool held) override;
    void frameBegins(double time, bool passes) override;
    void sceneBuilding(int index) override;

private:
    void begin(int index);
    void add(const Event& event);

    Engine& engine_;
    IsNight isNight_;
    Keep keep_;
    std::ostream& err_;
    std::optional<Writer> writer_;
    Start start_;
    // What was queued since the last frame began: the first frame of a night takes it in.
    std::vector<Event> sinceFrame_;
    bool toldFull_ = false;
};

}  // namespace qm::replay
