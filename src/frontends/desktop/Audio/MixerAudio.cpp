/*
 * Plays sounds through SDL_mixer by looping one silent chunk on a channel and attaching a
 * ClipVoice that supplies what is heard there. The device is opened by openMixer, inline or on a
 * thread; adopt takes up the result, and opened then sizes the channel tables, loads clips and
 * starts the voices that waited. After that, play fetches a clip from the cache, gets a channel
 * from startVoice and records its owner. A finished voice holds its channel until update halts it,
 * so update must run regularly. The members have no lock, so calls belong on one thread.
 */
#include "frontends/desktop/Audio/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "frontends/desktop/Audio/ClipVoice.h"
#include "platform/engine/SceneObject.h"
#include "platform/files/ReadableFile.h"

namespace qm::desktop {

namespace {
// Doubling from here lands exactly on the cap: 24, 48, 96.
constexpr int kFirstChannels = 24;
// The front end's own sounds (the win's chime and fanfare, the office's ambience) are
// 44100 Hz and keep their top octave only at that rate; the game's other sounds, 22050 Hz,
// are up-sampled as they play, which costs nothing in sound.
constexpr int kMixRate = 44100;
constexpr int kMaxChannels = 96;
// The largest sound file taken; the longest phone call is about 2 MB.
constexpr std::size_t kMaxWavBytes = 256u << 20;
// The silent loop under every voice: long enough that the mixer seldom wraps it.
constexpr std::size_t kSilenceBytes = 8192;
}  // namespace

MixerAudio::MixerAudio(const Resources& resources, std::ostream& err, Open when) : resources_(resources), err_(err) {
    if (when == Open::Now) {
        state_ = State::Opening;
        openerOk_ = openMixer(openerError_);
        openerDone_ = true;
        adopt();
    }
}

// May run on the opening thread, so it touches only the error string and ownsSubsystem_, which the
// other thread reads after joining. SDL keeps its error text per thread, so the message has to be
// copied here and not in adopt().
bool MixerAudio::openMixer(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        ownsSubsystem_ = true;
    }
    if (Mix_OpenAudio(kMixRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return false;
    }
    return true;
}

void MixerAudio::openDevice() {
    // Repeated calls are harmless: once the state has left Closed, no second thread starts, even
    // after a failure.
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    opener_ = std::thread([this] {
        openerOk_ = openMixer(openerError_);
        // The release store pairs with the acquire load in adopt(), so whoever sees true also sees
        // openerOk_, openerError_ and ownsSubsystem_ as written above.
        openerDone_.store(true, std::memory_order_release);
    });
}

void MixerAudio::adopt() {
    // Returns at once while the thread is still working, so a frame does not wait on the device.
    // Past this line the thread has nothing left to do but return, and the join is short.
    if (state_ != State::Opening || !openerDone_.load(std::memory_order_acquire)) return;
    if (opener_.joinable()) opener_.join();
    if (!openerOk_) {
        state_ = State::Silent;
        waiting_.clear();
        err_ << "quillmarsh: no audio device (" << openerError_ << "); playing silent\n";
        return;
    }
    opened();
}

void MixerAudio::opened() {
    // The state changes first because setVolumes, preload and play below all test it. Left at
    // Opening, play would put the waiting voices back in the queue.
    state_ = State::Open;
    int channels = 0;
    Mix_QuerySpec(&rate_, &format_, &channels);
    channelsOut_ = channels;
    // SDL_mixer's quick load points into this buffer and does not copy it, so the vector must not
    // be resized or freed while silence_ is in use.
    silenceSamples_.assign(kSilenceBytes, 0);
    silence_ = Mix_QuickLoad_RAW(silenceSamples_.data(), static_cast<Uint32>(silenceSamples_.size()));
    channels_ = Mix_AllocateChannels(kFirstChannels);
    // These three tables are indexed by channel and must keep the length channels_. Owner 0 marks
    // a channel that no player holds.
    owner_.assign(static_cast<std::size_t>(channels_), 0);
    voice_.assign(static_cast<std::size_t>(channels_), nullptr);
    voices_.assign(static_cast<std::size_t>(channels_), Voice{});
    setVolumes(master_, music_, effects_);
    preload(toPreload_);
    toPreload_.clear();
    std::vector<Waiting> waiting;
    waiting.swap(waiting_);
    for (const Waiting& w : waiting) play(w.record, w.bus);
}

MixerAudio::~MixerAudio() {
    // The thread writes to members of this object, so it has to end before they are destroyed.
    if (opener_.joinable()) opener_.join();
    if (state_ == State::Opening && openerOk_) state_ = State::Open;  // opened, never taken up
    if (state_ != State::Open) return;
    // Halting comes before the chunk is freed, since the playing channels are still looping over
    // it.
    Mix_HaltChannel(-1);  // every voice goes back to its done()
    if (silence_) Mix_FreeChunk(silence_);
    Mix_CloseAudio();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::update() {
    adopt();
    if (state_ != State::Open) return;
    // The silent loop repeats without end, so a channel does not stop by itself when its clip runs
    // out.
    for (int ch = 0; ch < channels_; ++ch) {
        const ClipVoice* v = voice_[static_cast<std::size_t>(ch)];
        if (v && v->finished()) halt(ch);
    }
}

std::shared_ptr<const Clip> MixerAudio::clip(const std::string& name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::shared_ptr<const Clip> c;
    const std::filesystem::path file = resources_.soundFile(name);
    if (!file.empty()) {
        // Read without waiting, then taken from memory: a pipe in a sound's place is refused.
        const FileContents contents = readWholeFile(file, kMaxWavBytes);
        std::string why = contents.error;
        if (contents.bytes) c = readClip(*contents.bytes, why);
        // The list outlives the cache entry: keepOnly may drop the remembered failure and the file
        // is then tried again, but the message is not repeated. A name with no file at all gives
        // silence without a message.
        if (!c && std::find(unreadable_.begin(), unreadable_.end(), name) == unreadable_.end()) {
            unreadable_.push_back(name);
            err_ << "quillmarsh: cannot play sound \"" << name << "\": " << why << "\n";
        }
    }
    clips_[name] = c;  // a missing or broken clip is remembered as silence
    return c;
}

int MixerAudio::mixVolume(AudioBus bus, float playerVolume) const {
    const int group = bus == AudioBus::Music ? music_ : effects_;
    // For example, player volume 0.5 with master 80 and group 50 gives 0.5 * 0.8 * 0.5 * 128 =
    // 25.6, rounded to 26.
    const double v = std::clamp(playerVolume, 0.0f, 1.0f) * (master_ / 100.0) * (group / 100.0) * MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(v));
}

void MixerAudio::setVolumes(int master, int music, int effects) {
    // The levels are stored before adopt(), which may open the mixer and start waiting voices at
    // them.
    master_ = std::clamp(master, 0, 100);
    music_ = std::clamp(music, 0, 100);
    effects_ = std::clamp(effects, 0, 100);
    adopt();
    if (state_ != State::Open) return;
    for (int ch = 0; ch < channels_; ++ch) {
        // Worked out afresh from the player's own volume, not scaled from the channel's present
        // one, so a bus turned down to 0 comes back at the right level.
        const Voice& v = voices_[static_cast<std::size_t>(ch)];
        Mix_Volume(ch, mixVolume(v.bus, v.playerVolume));
    }
}

bool MixerAudio::sounding(int channel) const {
    const ClipVoice* v = voice_[static_cast<std::size_t>(channel)];
    // Mix_Playing alone is not enough: it stays true for the silent loop after the clip has ended,
    // until update() frees the channel.
    return v && !v->finished() && Mix_Playing(channel);
}

int MixerAudio::volumeOf(std::uint64_t playerId) const {
    int loudest = -1;
    if (state_ != State::Open) return loudest;
    for (int ch = 0; ch < channels_; ++ch) {
        if (owner_[static_cast<std::size_t>(ch)] == playerId && sounding(ch))
            loudest = std::max(loudest, Mix_Volume(ch, -1));
    }
    return loudest;
}

int MixerAudio::startVoice(const std::shared_ptr<const Clip>& c, bool loop, int volume) {
    // The voice is made before a channel is taken, so a clip that cannot start costs no channel.
    // Each failure here returns -1.
    std::unique_ptr<ClipVoice> voice = ClipVoice::start(c, loop, format_, channelsOut_, rate_);
    if (!voice) return -1;
    // Kept as a plain pointer because attach() below takes the ownership away.
    const ClipVoice* v = voice.get();
    int channel = Mix_PlayChannel(-1, silence_, -1);
    if (channel < 0 && channels_ < kMaxChannels) {
        // Every channel is busy: grow, so a burst of one-shots still overlaps.
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
        // resize, unlike assign, keeps the entries of the channels that are already sounding.
        owner_.resize(static_cast<std::size_t>(channels_), 0);
        voice_.resize(static_cast<std::size_t>(channels_), nullptr);
        voices_.resize(static_cast<std::size_t>(channels_), Voice{});
        channel = Mix_PlayChannel(-1, silence_, -1);
    }
    if (channel < 0) return -1;
    // A channel keeps the volume of its last sound, so the new one is set while only silence plays
    // on it.
    Mix_Volume(channel, volume);
    if (!ClipVoice::attach(std::move(voice), channel)) {
        // Without this the silent loop would hold the channel with no voice on it, and update()
        // would not free it.
        Mix_HaltChannel(channel);
        return -1;
    }
    voice_[static_cast<std::size_t>(channel)] = v;
    return channel;
}

// Clears the pointer along with the owner, because the voice is gone and update() would otherwise
// read freed memory. main_ is left alone, so its entries can be out of date.
void MixerAudio::halt(int channel) {
    Mix_HaltChannel(channel);  // the mixer deletes the channel's voice
    owner_[static_cast<std::size_t>(channel)] = 0;
    voice_[static_cast<std::size_t>(channel)] = nullptr;
}

void MixerAudio::haltOwned(std::uint64_t playerId) {
    for (int ch = 0; ch < channels_; ++ch) {
        if (owner_[static_cast<std::size_t>(ch)] == playerId) halt(ch);
    }
    main_.erase(playerId);
}

void MixerAudio::play(const PlayRecord& record, AudioBus bus) {
    adopt();
    if (state_ == State::Closed || state_ == State::Opening) {
        // Not open yet: a main voice waits (the player's last play or stop wins).
        if (record.kind == PlayKind::OneShot) return;
        std::erase_if(waiting_, [&](const Waiting& w) { return w.record.playerId == record.playerId; });
        if (record.kind == PlayKind::Play) waiting_.push_back({record, bus});
        return;
    }
    if (state_ != State::Open) return;
    if (record.kind == PlayKind::Stop) {
        haltOwned(record.playerId);
        return;
    }
    if (record.clip.empty()) return;
    // The recording behind the clip: a call in the player's language, not the clip's own.
    const std::shared_ptr<const Clip> c = clip(record.source.empty() ? record.clip : record.source);
    if (!c) return;
    // The volume is read once, at the start; a record without a player or an audio part plays at
    // full volume.
    const float volume = record.player && record.player->audio() ? record.player->audio()->volume : 1.0f;
    if (record.kind == PlayKind::Play) {
        // The main voice starts over; the player's one-shots ring on.
        if (auto it = main_.find(record.playerId); it != main_.end()) {
            const auto ch = static_cast<std::size_t>(it->second);
            // The remembered channel may have passed to another player. Say player 7's main voice
            // ended on channel 3 and player 9 now sounds there: main_ still says 3 for player 7,
            // but the owner is 9, so nothing is halted.
            if (ch < owner_.size() && owner_[ch] == record.playerId) halt(it->second);
            main_.erase(it);
        }
    }
    const int channel = startVoice(c, record.kind == PlayKind::Play && record.loop, mixVolume(bus, volume));
    if (channel < 0) return;
    // Written only after startVoice, which may have lengthened the tables to make room for this
    // channel.
    voices_[static_cast<std::size_t>(channel)] = Voice{volume, bus};
    owner_[static_cast<std::size_t>(channel)] = record.playerId;
    if (record.kind == PlayKind::Play) main_[record.playerId] = channel;
}

void MixerAudio::forget(std::uint64_t playerId) {
    // Removed before adopt(), which could otherwise open the mixer and start the very voice being
    // forgotten.
    std::erase_if(waiting_, [&](const Waiting& w) { return w.record.playerId == playerId; });
    adopt();
    if (state_ == State::Open) haltOwned(playerId);
}

void MixerAudio::silenceAll() {
    waiting_.clear();
    main_.clear();
    adopt();
    if (state_ != State::Open) return;
    for (int ch = 0; ch < channels_; ++ch) halt(ch);
    Mix_Resume(-1);
}

void MixerAudio::keepClips(const std::vector<std::string>& clips) {
    adopt();
    preload(clips);
    keepOnly(clips);
}

void MixerAudio::preload(const std::vector<std::string>& clips) {
    // A later list replaces an earlier one, and opened() loads whichever was last.
    if (state_ == State::Closed || state_ == State::Opening) toPreload_ = clips;
    if (state_ != State::Open) return;
    for (const auto& name : clips) {
        if (!name.empty()) clip(name);
    }
}

void MixerAudio::keepOnly(const std::vector<std::string>& keep) {
    if (state_ != State::Open) return;
    // Remembered failures are dropped like any other entry, so a missing file is looked for again
    // when next asked for.
    for (auto it = clips_.begin(); it != clips_.end();) {
        const bool kept = std::find(keep.begin(), keep.end(), it->first) != keep.end();
        // A voice that still sounds holds its clip; the clip goes with it.
        if (kept) {
            ++it;
        } else {
            it = clips_.erase(it);
        }
    }
}

void MixerAudio::setPaused(bool paused) {
    adopt();
    if (state_ != State::Open) return;
    // Mix_Playing still counts a paused channel as playing, so voicesOf and volumeOf go on
    // reporting paused voices.
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

// The rate read back from the device, which need not be the one asked for.
int MixerAudio::mixRate() const { return state_ == State::Open ? rate_ : 0; }

int MixerAudio::voicesOf(std::uint64_t playerId) const {
    if (state_ != State::Open) return 0;
    int n = 0;
    for (int ch = 0; ch < channels_; ++ch) {
        if (owner_[static_cast<std::size_t>(ch)] == playerId && sounding(ch)) ++n;
    }
    return n;
}

}  // namespace qm::desktop
