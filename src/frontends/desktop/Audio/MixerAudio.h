// The desktop's speakers on SDL_mixer. Each audio player owns the mixer channels it
// is sounding on: a one-shot takes a free channel, so copies overlap; play restarts the
// player's own main voice (looping when the player loops); stop and a forgotten player
// silence every voice of that player. Clips are WAV files found through Resources, read
// once and kept at their own rate; each voice converts its clip as it plays (ClipVoice).
// Without an audio device the game runs silent and says so once.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/engine/Audio.h"
#include "platform/engine/Resources.h"
#include "present/Backend.h"

struct Mix_Chunk;

namespace qm::desktop {

struct Clip;
class ClipVoice;

class MixerAudio : public present::AudioOut {
public:
    enum class Open { Now, Later };

    // Opens the mixer on the current SDL audio driver now, or from openDevice() on: a
    // device can take a tenth of a second to answer (or to fail), which no frame waits for,
    // so it opens on a thread of its own and is taken up by a later call. Until then the
    // main voices asked for are kept and start when it opens; one-shots are let go. On
    // failure the backend is silent.
    MixerAudio(const Resources& resources, std::ostream& err, Open when = Open::Now);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    void openDevice();
    bool open() const { return state_ == State::Open; }
    // Once a frame: takes up a device that has opened, and frees the channels of voices
    // that have played out.
    void update();

    void play(const PlayRecord& record, AudioBus bus) override;
    void forget(std::uint64_t playerId) override;
    // Every voice stops and nothing stays paused: the game the window shows changed, and
    // the new one's players may reuse the old one's numbers.
    void silenceAll();
    // Decodes the clips a scene will play, so the first play does not read a file, and
    // drops the decoded clips not among them that no longer sound.
    void keepClips(const std::vector<std::string>& clips) override;
    // Pauses every voice while the game stands still, and resumes them.
    void setPaused(bool paused) override;
    // The buses' volumes, 0..100 each, master scaling both. Sounding voices follow at once.
    void setVolumes(int master, int music, int effects) override;
    // The mixer volume (0..MIX_MAX_VOLUME) a voice on this bus at this player volume gets.
    int mixVolume(AudioBus bus, float playerVolume) const;
    // The loudest mixer volume among the player's sounding voices; -1 when none sounds.
    int volumeOf(std::uint64_t playerId) const;

    // How many of the player's voices are sounding now.
    int voicesOf(std::uint64_t playerId) const;
    int channelCount() const { return channels_; }
    // The rate the device mixes at, in Hz; 0 while it is not open.
    int mixRate() const;

private:
    enum class State { Closed, Opening, Open, Silent };

    // Opens the mixer; called on the opening thread, or at once. False with `error` set.
    bool openMixer(std::string& error);
    void adopt();
    void opened();
    std::shared_ptr<const Clip> clip(const std::string& name);
    int startVoice(const std::shared_ptr<const Clip>& clip, bool loop, int volume);
    void halt(int channel);
    void haltOwned(std::uint64_t playerId);
    bool sounding(int channel) const;
    void preload(const std::vector<std::string>& clips);
    void keepOnly(const std::vector<std::string>& keep);

    const Resources& resources_;
    std::ostream& err_;
    State state_ = State::Closed;
    std::thread opener_;
    std::atomic<bool> openerDone_{false};
    bool openerOk_ = false;
    std::string openerError_;
    int rate_ = 0, channelsOut_ = 0;
    std::uint16_t format_ = 0;
    Mix_Chunk* silence_ = nullptr;  // the loop every voice sounds over
    std::vector<std::uint8_t> silenceSamples_;
    struct Waiting {
        PlayRecord record;
        AudioBus bus;
    };
    std::vector<Waiting> waiting_;  // main voices asked for before the device opened
    std::vector<std::string> toPreload_;
    bool ownsSubsystem_ = false;
    int channels_ = 0;
    std::unordered_map<std::string, std::shared_ptr<const Clip>> clips_;  // null: missing or broken
    std::vector<std::string> unreadable_;                                 // told once each
    std::vector<std::uint64_t> owner_;             // per channel: the player that started its sound
    std::vector<const ClipVoice*> voice_;          // per channel: what it plays, owned by the mixer
    std::unordered_map<std::uint64_t, int> main_;  // per player: the channel of its main voice
    struct Voice {
        float playerVolume = 1;
        AudioBus bus = AudioBus::Effects;
    };
    std::vector<Voice> voices_;  // per channel: what its volume is made of
    int master_ = 100, music_ = 100, effects_ = 100;
};

}  // namespace qm::desktop
