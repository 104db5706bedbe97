// Audio players: a preset clip (optionally looping, optionally played when the object
// becomes active), one-shots that overlap, play from the start, stop. Every request to
// play is reported to the engine's observer with whether it was heard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Resources.h"

namespace qm {

class SceneObject;

enum class PlayKind { OneShot, Play, Stop };

// The mix a player's sounds go to, each with its own volume in a front end's options.
enum class AudioBus : std::uint8_t { Effects, Music };

struct PlayRecord {
    PlayKind kind = PlayKind::OneShot;
    std::string clip;    // resource path, empty for none
    std::string source;  // the recording that plays (a variant of `clip`)
    const SceneObject* player = nullptr;
    std::uint64_t playerId = 0;  // stable for the life of the player
    bool heard = false;          // active player and an existing clip
    bool loop = false;
    double time = 0;    // game time of the request
    double length = 0;  // the clip's length
};

// A caption a front end may show when a sound is heard: the scene builders' table says
// which sounds tell the player something, and what.
struct SoundCaption {
    std::string_view clip;  // the sound's resource path
    std::string_view line;  // the text key of what the caption says
};

class AudioObserver {
public:
    virtual ~AudioObserver() = default;
    virtual void onPlay(const PlayRecord& record) = 0;
};

// What actually makes sound; the headless engine has none.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play(const PlayRecord& record) = 0;  // OneShot, Play or Stop
    virtual void forget(std::uint64_t playerId) = 0;  // the player is gone
};

class AudioPlayer {
public:
    explicit AudioPlayer(SceneObject& object);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    AudioClip clip;
    bool loop = false;
    bool playOnStart = false;  // plays the clip from the start whenever the object becomes active
    float volume = 1;
    AudioBus bus = AudioBus::Effects;

    void playOneShot(const AudioClip& oneShot);
    void playOneShot() { playOneShot(clip); }
    void play();
    void stop();
    // Whether the main voice (play) is still sounding, by game time.
    bool isPlaying() const;
    // The object went inactive: whatever it played is gone.
    void silence() { playing_ = false; }
    double clipLength() const { return clip.length; }

    std::uint64_t id() const { return id_; }
    SceneObject& object() const { return object_; }

private:
    void report(PlayKind kind, const AudioClip& which);

    SceneObject& object_;
    std::uint64_t id_;
    double playingSince_ = -1;
    bool playing_ = false;
};

}  // namespace qm
