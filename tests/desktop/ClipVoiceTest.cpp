// A voice converts its clip to the mixer's format as it plays, a piece at a time: what it
// sounds is the clip converted whole, however the mixer slices its requests, then
// silence once it has played out; a loop goes round for as long as it is asked.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "frontends/desktop/Audio/ClipVoice.h"

namespace qm::desktop {
namespace {

// A second of a 16-bit chord at `rate`, `channels` channels, as a WAV file's bytes.
std::string chord(int rate, int channels) {
    std::string out;
    auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
    const int frames = rate;
    const auto bytes = static_cast<std::uint32_t>(frames * channels * 2);
    out += "RIFF";
    u32(36 + bytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out += "data";
    u32(bytes);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        for (int c = 0; c < channels; ++c) {
            const double v = 6000 * std::sin(2 * M_PI * (440 + 110 * c) * t) + 3000 * std::sin(2 * M_PI * 1250 * t);
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v))));
        }
    }
    return out;
}

// The clip converted whole to 44100 Hz stereo, as the mixer once held it.
std::vector<std::int16_t> convertedWhole(const Clip& clip) {
    SDL_AudioCVT cvt;
    EXPECT_GE(SDL_BuildAudioCVT(&cvt, clip.spec.format, clip.spec.channels, clip.spec.freq, AUDIO_S16SYS, 2, 44100), 0);
    std::vector<std::uint8_t> buf(static_cast<std::size_t>(clip.length) * static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buf.data(), clip.samples, clip.length);
    cvt.buf = buf.data();
    cvt.len = static_cast<int>(clip.length);
    EXPECT_EQ(SDL_ConvertAudio(&cvt), 0);
    std::vector<std::int16_t> out(static_cast<std::size_t>(cvt.len_cvt) / 2);
    std::memcpy(out.data(), buf.data(), out.size() * 2);
    return out;
}

struct VoiceCase {
    int rate, channels;
    int pull;  // bytes the mixer asks for at a time
};

class Voices : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(Voices, soundTheClipConvertedWholeThenSilence) {
    std::string error;
    const auto clip = readClip(chord(GetParam().rate, GetParam().channels), error);
    ASSERT_TRUE(clip) << error;
    const std::vector<std::int16_t> whole = convertedWhole(*clip);
    auto voice = ClipVoice::start(clip, false, AUDIO_S16SYS, 2, 44100);
    ASSERT_TRUE(voice);
    std::vector<std::int16_t> sounded;
    std::vector<std::int16_t> piece(static_cast<std::size_t>(GetParam().pull) / 2);
    while (!voice->finished() && sounded.size() < whole.size() * 2) {
        voice->fill(reinterpret_cast<Uint8*>(piece.data()), GetParam().pull);
        sounded.insert(sounded.end(), piece.begin(), piece.end());
    }
    ASSERT_TRUE(voice->finished()) << "a one-shot played on past twice its length";
    // Converted whole, a clip's last tenth of a second is resampled against silence.
    const std::size_t compared = whole.size() - 44100 * 2 / 10;
    ASSERT_GE(sounded.size(), compared);
    for (std::size_t i = 0; i < compared; ++i) ASSERT_EQ(sounded[i], whole[i]) << "sample " << i;
    voice->fill(reinterpret_cast<Uint8*>(piece.data()), GetParam().pull);
    for (std::int16_t s : piece) ASSERT_EQ(s, 0) << "sound after the end";
}

TEST_P(Voices, aLoopGoesRoundAndNeverFinishes) {
    std::string error;
    const auto clip = readClip(chord(GetParam().rate, GetParam().channels), error);
    ASSERT_TRUE(clip) << error;
    auto voice = ClipVoice::start(clip, true, AUDIO_S16SYS, 2, 44100);
    ASSERT_TRUE(voice);
    std::vector<std::int16_t> piece(static_cast<std::size_t>(GetParam().pull) / 2);
    long long energy = 0;
    // Three and a half seconds: three times round the clip and on.
    for (int pulled = 0; pulled < 7 * 44100 * 2; pulled += GetParam().pull) {
        voice->fill(reinterpret_cast<Uint8*>(piece.data()), GetParam().pull);
        if (pulled >= 6 * 44100 * 2) {
            for (std::int16_t s : piece) energy += std::abs(s);
        }
    }
    EXPECT_FALSE(voice->finished());
    EXPECT_GT(energy, 0) << "the loop fell silent";
}

INSTANTIATE_TEST_SUITE_P(Desktop, Voices,
                         ::testing::Values(VoiceCase{22050, 1, 4096}, VoiceCase{22050, 1, 1000},
                                           VoiceCase{44100, 1, 4096}, VoiceCase{44100, 2, 252}),
                         [](const auto& info) {
                             return std::to_string(info.param.rate) + "Hz_" + std::to_string(info.param.channels) +
                                    "ch_by" + std::to_string(info.param.pull);
                         });

TEST(Clips, aFileThatIsNoSoundIsRefusedWithAReason) {
    for (const std::string& bytes :
         {std::string("RIFF and nothing else"), std::string(), chord(22050, 1).substr(0, 40)}) {
        std::string error;
        EXPECT_FALSE(readClip(bytes, error));
        EXPECT_NE(error, "");
    }
}

}  // namespace
}  // namespace qm::desktop
