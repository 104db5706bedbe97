// Watching a replay: the session it is played in, which touches nothing of the player's,
// and the playback itself, which starts the night's scene as it began and plays frame
// after frame with the input that came before each. The runner plays a replay through
// here headlessly, the desktop and the browser in their windows.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/services/DeviceLanguage.h"
#include "platform/services/ShareBridge.h"
#include "platform/store/MemoryStore.h"
#include "replay/Replay.h"
#include "session/GameSession.h"

namespace qm::replay {

// What a session needs to watch a replay without touching anything of the player's: a
// store in memory seeded from the replay's settings (the night's own writes stay in it),
// no analytics, advertising networks that refuse every request, so that none shows, and
// a share sheet that copies to a clipboard of its own and tells nobody.
class Watching {
public:
    explicit Watching(const Replay& replay);
    Watching(const Watching&) = delete;
    Watching& operator=(const Watching&) = delete;

    SessionSetup setup(Resources& resources, std::ostream* errors);
    // Takes the session's advertising down; call before the night starts.
    static void silence(GameSession& session);

    MemoryStore& store() { return store_; }
    const MemoryClipboard& clipboard() const { return clipboard_; }

private:
    const Replay& replay_;
    MemoryStore store_;
    FixedDeviceLanguage language_{SystemLanguage::English};
    MemoryClipboard clipboard_;
};

class Playback final : public InputObserver {
public:
    // The replay must outlive the playback.
    Playback(Engine& engine, const Replay& replay);
    ~Playback() override;
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Starts the night as it began; false when this game has no such scene (see parted()).
    bool start();
    // Plays the next recorded frame with the input before it; false when none is left or
    // the night parted from the recording.
    bool step();
    // Plays the frames due by `seconds` of game time after the night began (frames that
    // pass none as they come), at most `maxFrames` of them; the game time they passed.
    double advanceTo(double seconds, int maxFrames);

    bool finished() const { return finished_; }
    // Why the night does not play as recorded (another scene asked for before the end, a
    // frame that passed game time where none passed, a scene this game lacks), if it does not.
    const std::optional<std::string>& parted() const { return parted_; }
    // The game time played since the night began.
    double played() const { return engine_.time() - replay_.start().time; }
    std::uint64_t framesPlayed() const { return frames_; }

    void queued(Pointer, Vec2, ControlRole, int) override {}
    void focusQueued(bool) override {}
    void holdChanged(bool) override {}
    void frameBegins(double, bool) override {}
    void sceneBuilding(int index) override;

private:
    bool part(std::string why);
    // The time of the next recorded frame, or nullopt for one that passes none or at the end.
    std::optional<double> nextFrameTime(bool& any) const;

    Engine& engine_;
    const Replay& replay_;
    Replay::Events events_;
    int scene_ = -1;
    bool started_ = false;
    bool finished_ = false;
    std::uint64_t frames_ = 0;
    std::optional<std::string> parted_;
};

}  // namespace qm::replay
