/*
 * Loads WAV bytes into a shared clip and streams it through an SDL converter into a mixer
 * channel's buffer. start builds a voice and attach hands it to a channel; from then on the mixer
 * calls fill through effect and deletes the voice through done. Voices hold the clip by shared
 * pointer, so its samples last as long as some voice still plays them.
 */
#include "frontends/desktop/Audio/ClipVoice.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace qm::desktop {

namespace {
// Sample frames of the clip put into the converter at a time.
constexpr Uint32 kPieceFrames = 2048;
}  // namespace

Clip::~Clip() {
    if (samples) SDL_FreeWAV(samples);
}

std::shared_ptr<const Clip> readClip(const std::string& bytes, std::string& error) {
    auto clip = std::make_shared<Clip>();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &clip->spec, &clip->samples, &clip->length)) {
        error = SDL_GetError();
        // Nulled so that the destructor frees nothing after a failed load.
        clip->samples = nullptr;
        return nullptr;
    }
    // Bytes per sample frame: 16-bit stereo gives 16 / 8 * 2 = 4.
    const Uint32 frame = SDL_AUDIO_BITSIZE(clip->spec.format) / 8 * clip->spec.channels;
    if (frame == 0 || clip->length < frame) {
        error = "the file holds no sound";
        return nullptr;
    }
    // Drops a trailing partial frame, so 1003 bytes at 4 per frame become 1000 and fill feeds the
    // converter whole frames.
    clip->length -= clip->length % frame;
    return clip;
}

std::unique_ptr<ClipVoice> ClipVoice::start(std::shared_ptr<const Clip> clip, bool loop, SDL_AudioFormat format,
                                            int channels, int rate) {
    std::unique_ptr<ClipVoice> voice(new ClipVoice());
    voice->stream_ = SDL_NewAudioStream(clip->spec.format, clip->spec.channels, clip->spec.freq, format,
                                        static_cast<Uint8>(channels), rate);
    if (!voice->stream_) return nullptr;
    voice->clip_ = std::move(clip);
    voice->loop_ = loop;
    return voice;
}

ClipVoice::~ClipVoice() {
    if (stream_) SDL_FreeAudioStream(stream_);
}

bool ClipVoice::attach(std::unique_ptr<ClipVoice> voice, int channel) {
    // From here the mixer hands the voice back to done() when the channel is halted.
    if (Mix_RegisterEffect(channel, &ClipVoice::effect, &ClipVoice::done, voice.get()) == 0) return false;
    // Released only once the mixer has accepted it; on refusal the unique_ptr still owns the voice
    // and deletes it.
    voice.release();
    return true;
}

void ClipVoice::effect(int, void* stream, int length, void* voice) {
    static_cast<ClipVoice*>(voice)->fill(static_cast<Uint8*>(stream), length);
}

void ClipVoice::done(int, void* voice) { delete static_cast<ClipVoice*>(voice); }

// Takes converted bytes first and feeds more of the clip only when the converter has none ready. A
// 10000-byte 16-bit mono clip goes in as pieces of 4096, 4096 and 1808 bytes. A converter error
// leaves the loop, and the rest of the buffer becomes silence.
void ClipVoice::fill(Uint8* out, int length) {
    const Uint32 frame = SDL_AUDIO_BITSIZE(clip_->spec.format) / 8 * clip_->spec.channels;
    int filled = 0;
    while (filled < length) {
        const int got = SDL_AudioStreamGet(stream_, out + filled, length - filled);
        if (got < 0) break;
        if (got > 0) {
            filled += got;
            continue;
        }
        if (fed_ < clip_->length) {
            const Uint32 piece = std::min(kPieceFrames * frame, clip_->length - fed_);
            if (SDL_AudioStreamPut(stream_, clip_->samples + fed_, static_cast<int>(piece)) != 0) break;
            fed_ += piece;
        } else if (loop_) {
            fed_ = 0;  // the converter keeps its state across the seam
        } else if (!flushed_) {
            // Flushing releases the samples the converter holds back while it expects more input.
            // The loop then reads that tail, and only an empty read after it marks the voice
            // finished.
            SDL_AudioStreamFlush(stream_);
            flushed_ = true;
        } else {
            finished_.store(true, std::memory_order_release);
            break;
        }
    }
    // The mixer's formats are signed: silence is zero.
    if (filled < length) std::memset(out + filled, 0, static_cast<std::size_t>(length - filled));
}

}  // namespace qm::desktop
