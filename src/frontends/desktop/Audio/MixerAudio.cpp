#include "frontends/desktop/Audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/engine/SceneObject.h"
#include "platform/files/ReadableFile.h"

namespace qm::desktop {

namespace {
constexpr int kFirstChannels = 24;
// The front end's own sounds (the win's chime and fanfare, the office's ambience) are
// 44100 Hz and keep their top octave only at that rate; the game's other sounds, 22050 Hz,
// are up-sampled once when decoded, which costs twice their memory and nothing in sound.
constexpr int kMixRate = 44100;
constexpr int kMaxChannels = 96;
// The largest sound file taken; the longest phone call is about 2 MB.
constexpr std::size_t kMaxWavBytes = 256u << 20;
}  // namespace

MixerAudio::MixerAudio(const Resources& resources, std::ostream& err, Open when) : resources_(resources), err_(err) {
    if (when == Open::Now) openDevice();
}

void MixerAudio::openDevice() {
    if (tried_) return;
    tried_ = true;
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            err_ << "quillmarsh: no audio device (" << SDL_GetError() << "); playing silent\n";
            return;
        }
        ownsSubsystem_ = true;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        err_ << "quillmarsh: no audio device (" << Mix_GetError() << "); playing silent\n";
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(kFirstChannels);
    owner_.assign(static_cast<std::size_t>(channels_), 0);
    voices_.assign(static_cast<std::size_t>(channels_), Voice{});
    preload(toPreload_);
    toPreload_.clear();
    for (const Waiting& w : waiting) play(w.record, w.bus);
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : chunks_) {
        if (c) Mix_FreeChunk(c);
    }
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(const std::string& clip) {
    if (auto it = chunks_.find(clip); it != chunks_.end()) return it->second;
    Mix_Chunk* c = nullptr;
    const std::filesystem::path file = resources_.soundFile(clip);
    if (!file.empty()) {
        // Read without waiting, then decoded from memory: a pipe in a sound's place is refused.
        const FileContents contents = readWholeFile(file, kMaxWavBytes);
        if (contents.bytes) {
            c = Mix_LoadWAV_RW(SDL_RWFromConstMem(contents.bytes->data(), static_cast<int>(contents.bytes->size())), 1);
        }
        if (!c && std::find(unreadable_.begin(), unreadable_.end(), clip) == unreadable_.end()) {
            unreadable_.push_back(clip);
            err_ << "quillmarsh: cannot play sound \"" << clip
                 << "\": " << (contents.bytes ? std::string(Mix_GetError()) : contents.error) << "\n";
        }
    }
    chunks_[clip] = c;  // a missing or broken clip is remembered as silence
    return c;
}

int MixerAudio::mixVolume(AudioBus bus, float playerVolume) const {
    const int group = bus == AudioBus::Music ? music_ : effects_;
    const double v = std::clamp(playerVolume, 0.0f, 1.0f) * (master_ / 100.0) * (group / 100.0) * MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v));
}

void MixerAudio::setVolumes(int master, int music, int effects) {
    master_ = std::clamp(master, 0, 100);
    music_ = std::clamp(music, 0, 100);
    effects_ = std::clamp(effects, 0, 100);
    if (!open_) return;
    for (int ch = 0; ch < channels_; ++ch) {
        const Voice& v = voices_[static_cast<std::size_t>(ch)];
        Mix_Volume(ch, mixVolume(v.bus, v.playerVolume));
    }
}

int MixerAudio::volumeOf(std::uint64_t playerId) const {
    int loudest = -1;
    if (!open_) return loudest;
    for (int ch = 0; ch < channels_; ++ch) {
        if (owner_[static_cast<std::size_t>(ch)] == playerId && Mix_Playing(ch))
            loudest = std::max(loudest, Mix_Volume(ch, -1));
    }
    return loudest;
}

int MixerAudio::startVoice(Mix_Chunk* c, bool loop, int volume) {
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 && channels_ < kMaxChannels) {
        // Every channel is busy: grow, so a burst of one-shots still overlaps.
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
        owner_.resize(static_cast<std::size_t>(channels_), 0);
        voices_.resize(static_cast<std::size_t>(channels_), Voice{});
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel >= 0) Mix_Volume(channel, volume);
    return channel;
}

void MixerAudio::haltOwned(std::uint64_t playerId) {
    for (int ch = 0; ch < channels_; ++ch) {
        if (owner_[static_cast<std::size_t>(ch)] != playerId) continue;
        Mix_HaltChannel(ch);
        owner_[static_cast<std::size_t>(ch)] = 0;
    }
    main_.erase(playerId);
}

void MixerAudio::play(const PlayRecord& record, AudioBus bus) {
    if (!tried_) {
        // Not open yet: a main voice waits (the player's last play or stop wins).
        if (record.kind == PlayKind::OneShot) return;
        std::erase_if(waiting_, [&](const Waiting& w) { return w.record.playerId == record.playerId; });
        if (record.kind == PlayKind::Play) waiting_.push_back({record, bus});
        return;
    }
    if (!open_) return;
    if (record.kind == PlayKind::Stop) {
        haltOwned(record.playerId);
        return;
    }
    if (record.clip.empty()) return;
    // The recording behind the clip: a call in the player's language, not the clip's own.
    Mix_Chunk* c = chunk(record.source.empty() ? record.clip : record.source);
    if (!c) return;
    const float volume = record.player && record.player->audio() ? record.player->audio()->volume : 1.0f;
    if (record.kind == PlayKind::Play) {
        // The main voice starts over; the player's one-shots ring on.
        if (auto it = main_.find(record.playerId); it != main_.end()) {
            const auto ch = static_cast<std::size_t>(it->second);
            if (ch < owner_.size() && owner_[ch] == record.playerId) {
                Mix_HaltChannel(it->second);
                owner_[ch] = 0;
            }
            main_.erase(it);
        }
    }
    const int channel = startVoice(c, record.kind == PlayKind::Play && record.loop, mixVolume(bus, volume));
    if (channel < 0) return;
    voices_[static_cast<std::size_t>(channel)] = Voice{volume, bus};
    owner_[static_cast<std::size_t>(channel)] = record.playerId;
    if (record.kind == PlayKind::Play) main_[record.playerId] = channel;
}

void MixerAudio::forget(std::uint64_t playerId) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.record.playerId == playerId; });
    if (open_) haltOwned(playerId);
}

void MixerAudio::silenceAll() {
    waiting_.clear();
    main_.clear();
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(owner_.begin(), owner_.end(), 0);
    Mix_Resume(-1);
}

void MixerAudio::keepClips(const std::vector<std::string>& clips) {
    preload(clips);
    keepOnly(clips);
}

void MixerAudio::preload(const std::vector<std::string>& clips) {
    if (!tried_) toPreload_ = clips;
    if (!open_) return;
    for (const auto& clip : clips) {
        if (!clip.empty()) chunk(clip);
    }
}

void MixerAudio::keepOnly(const std::vector<std::string>& keep) {
    if (!open_) return;
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        const bool kept = std::find(keep.begin(), keep.end(), it->first) != keep.end();
        bool sounding = false;
        for (int ch = 0; ch < channels_ && it->second; ++ch)
            sounding |= Mix_Playing(ch) && Mix_GetChunk(ch) == it->second;
        if (kept || sounding) {
            ++it;
            continue;
        }
        if (it->second) Mix_FreeChunk(it->second);
        it = chunks_.erase(it);
    }
}

void MixerAudio::setPaused(bool paused) {
    if (!open_) return;
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

int MixerAudio::mixRate() const {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!open_ || Mix_QuerySpec(&rate, &format, &channels) == 0) return 0;
    return rate;
}

int MixerAudio::voicesOf(std::uint64_t playerId) const {
    if (!open_) return 0;
    int n = 0;
    for (int ch = 0; ch < channels_; ++ch) {
        if (owner_[static_cast<std::size_t>(ch)] == playerId && Mix_Playing(ch)) ++n;
    }
    return n;
}

}  // namespace qm::desktop
