// A night as it was played, kept to be watched again: what the night started from (its
// scene, the random generator, the difficulty, the language, the stored settings, the
// engine's clock and pointer) and, in order, everything that reached the game (each
// frame's game time, taps, the pointer, focus and the pause's hold). Written by the
// recorder, read back here with every byte checked; the file is described in docs/runner.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/store/SettingsStore.h"
#include "settings/DifficultyLevel.h"

namespace qm::replay {

// The file's own layout; a reader refuses a newer one.
inline constexpr std::uint32_t kFormatVersion = 1;
// A replay larger than this is refused unread: an hour's night at 144 frames a second
// takes about 2 MB.
inline constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
// The longest text a replay holds (a scene name, a language, a stored key or text).
inline constexpr std::size_t kMaxText = 4096;
// The most stored settings a replay holds (the game keeps eleven).
inline constexpr std::size_t kMaxSettings = 64;

// Where the night began: the engine as the night's scene started to be built.
struct Start {
    std::uint32_t rules = 0;  // the rules version it was played by
    std::string gameVersion;  // the program that recorded it, for people
    std::string scene;        // the night's scene, by name
    Random::State random{};   // the generator as the scene began (after the night's fresh seed)
    DifficultyLevel difficulty = DifficultyLevel::Easy;
    std::string language;  // the language the night was shown in
    bool development = false;
    double time = 0;  // the engine's game time and frame count
    std::uint64_t frame = 0;
    bool played = false;  // the engine had played a frame before (else the first passes no time)
    PointerState pointer;
    bool focus = true;
    bool held = false;
    std::vector<StoredEntry> settings;  // the game's stored settings, in key order
};

// One thing that reached the game.
struct Event {
    enum class Kind : std::uint8_t {
        Frame,       // a frame that passed game time: `time`
        StillFrame,  // a frame that passed none (no focus, or held)
        Tap,         // `point`
        KeyTap,      // a key's tap on the control with `role` and `roleIndex`, at `point`
        PointerDown,
        PointerMove,
        PointerUp,
        Focus,  // `on`
        Hold,   // `on`: a pause held the game, or let it go
    };
    Kind kind = Kind::Frame;
    double time = 0;
    Vec2 point;
    ControlRole role = ControlRole::None;
    int roleIndex = 0;
    bool on = false;

    friend bool operator==(const Event&, const Event&) = default;

    static Event frame(double time) { return {Kind::Frame, time, {}}; }
    static Event stillFrame() { return {Kind::StillFrame, 0, {}}; }
    static Event at(Kind kind, Vec2 point) { return {kind, 0, point}; }  // a tap or the pointer
    static Event keyTap(ControlRole role, int index, Vec2 point) { return {Kind::KeyTap, 0, point, role, index}; }
    static Event focus(bool on) { return {Kind::Focus, 0, {}, ControlRole::None, 0, on}; }
    static Event hold(bool on) { return {Kind::Hold, 0, {}, ControlRole::None, 0, on}; }
};

// Appends a replay's bytes as the night goes: the start at once, then each event. It
// keeps to kMaxBytes: once an event would not fit, it takes no more and says so.
class Writer {
public:
    explicit Writer(const Start& start);

    // False once the replay is full (this event and every later one are left out).
    bool add(const Event& event);
    bool full() const { return full_; }
    std::size_t size() const { return bytes_.size(); }
    std::uint64_t frames() const { return frames_; }
    // The finished file: the events so far and the end mark with its checksum.
    std::string finish() const;

private:
    std::string bytes_;
    double base_;  // the game time of the last frame that passed any
    std::uint64_t frames_ = 0;
    std::uint64_t events_ = 0;
    bool full_ = false;
};

enum class Refusal {
    NotAReplay,    // another kind of file altogether
    OtherVersion,  // a newer file layout, or a game whose rules differ
    Damaged,       // cut short, a checksum that does not match, or a value out of its range
    TooLarge,
    Unreadable,  // the file could not be read at all
};

struct Refused {
    Refusal kind = Refusal::Damaged;
    std::string why;  // one line, without the file's name
};

// A replay whose every byte was checked; its events are read again as it plays.
class Replay {
public:
    // Checks `bytes` as a whole: the magic, the layout's version, the checksum, the rules
    // version (against `rules`), the start and every event.
    static Replay parse(std::string bytes, std::uint32_t rules);
    // A replay refused before its bytes could be looked at (a file that cannot be read).
    static Replay refusedAs(Refusal kind, std::string why, std::string bytes = {});

    bool ok() const { return !refused_; }
    const Refused& refused() const { return *refused_; }
    const Start& start() const { return start_; }
    std::uint64_t frames() const { return frames_; }
    std::uint64_t eventCount() const { return events_; }
    const std::string& bytes() const { return bytes_; }

    // The events in order, read from the checked bytes.
    class Events {
    public:
        // False after the last one.
        bool next(Event& event);

    private:
        friend class Replay;
        Events(const Replay& replay, std::size_t at) : replay_(&replay), at_(at), base_(replay.start_.time) {}
        const Replay* replay_;
        std::size_t at_;
        double base_;
        std::uint64_t left_ = 0;
    };
    Events events() const;

private:
    Replay() = default;
    std::string bytes_;
    std::optional<Refused> refused_;
    Start start_;
    std::size_t firstEvent_ = 0;
    std::uint64_t frames_ = 0;
    std::uint64_t events_ = 0;
};

// Reads the file at `path` (a regular file, or a pipe as `--replay <(…)` gives, never
// waiting for a writer) and checks it.
Replay readReplay(const std::string& path, std::uint32_t rules);

// The game time `micros` whole microseconds after `base`, computed the one way that a
// replay computes it back; a front end that adds its frames' real time this way gets
// replays of three bytes a frame.
inline double afterMicroseconds(double base, std::uint64_t micros) { return base + static_cast<double>(micros) / 1e6; }

}  // namespace qm::replay
