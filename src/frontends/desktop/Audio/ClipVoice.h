// A sound as the desktop keeps it, and one voice playing it: the clip's samples stay in
// the file's own format (a half-minute call at 22050 Hz mono is held once, at a quarter
// of the mixer's size), and each voice converts them to the mixer's format as it plays,
// a little at a time on the audio thread, so starting a sound never converts it whole in
// a frame. A voice sounds on a mixer channel through an effect over a silent loop.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace qm::desktop {

struct Clip {
    SDL_AudioSpec spec{};
    Uint8* samples = nullptr;  // SDL_LoadWAV's buffer
    Uint32 length = 0;         // bytes
    ~Clip();
};

// The clip in a WAV file's bytes, or nothing with `error` saying why.
std::shared_ptr<const Clip> readClip(const std::string& bytes, std::string& error);

class ClipVoice {
public:
    // Converts to `format`, `channels`, `rate` (the mixer's); null when SDL cannot.
    static std::unique_ptr<ClipVoice> start(std::shared_ptr<const Clip> clip, bool loop, SDL_AudioFormat format,
                                            int channels, int rate);
    ~ClipVoice();
    ClipVoice(const ClipVoice&) = delete;
    ClipVoice& operator=(const ClipVoice&) = delete;

    // Plays on the mixer channel from now on; the channel owns the voice and deletes it
    // when it is halted. False (and the voice deleted) when the mixer refuses.
    static bool attach(std::unique_ptr<ClipVoice> voice, int channel);
    // The clip has played out (never for a loop): the channel sounds silence until halted.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    const Clip& clip() const { return *clip_; }
    // Writes the next `length` bytes the voice sounds, silence past its end (the mixer's
    // audio thread calls this through the channel's effect).
    void fill(Uint8* out, int length);

private:
    ClipVoice() = default;
    static void effect(int channel, void* stream, int length, void* voice);
    static void done(int channel, void* voice);

    std::shared_ptr<const Clip> clip_;
    SDL_AudioStream* stream_ = nullptr;
    Uint32 fed_ = 0;  // bytes of the clip put into the stream
    bool loop_ = false;
    bool flushed_ = false;
    std::atomic<bool> finished_{false};
};

}  // namespace qm::desktop
