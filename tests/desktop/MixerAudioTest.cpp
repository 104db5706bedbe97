// The SDL_mixer backend under SDL's dummy audio driver: one-shots overlap, play starts
// the player's main voice over, stop and a forgotten player silence it, and a sound that
// is missing or broken plays nothing and is told once.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/engine/Resources.h"
#include "frontends/desktop/Audio/MixerAudio.h"

namespace qm::desktop {
namespace {

// The call clips are long enough to still sound when a test looks.
constexpr const char* kLong = "audio/menu/theme";
constexpr const char* kOther = "audio/calls/call1";

// The resources and the message stream are declared before the backend built from them, so they
// are also destroyed after it.
class Mixer : public ::testing::Test {
protected:
    // SDL reads this variable when its audio starts, so it is set once before the first test opens
    // a device.
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
    void SetUp() override {
        // Checked first so that absent sound files are reported as such, and not as puzzling voice
        // counts later on.
        ASSERT_TRUE(resources.soundLength(kLong).has_value()) << "the generated sounds are missing";
        audio = std::make_unique<MixerAudio>(resources, err);
        ASSERT_TRUE(audio->open()) << err.str();
    }
    void TearDown() override { audio.reset(); }
    // Fills in a record that is always marked as heard and hands it straight to the backend. It
    // leaves source alone, so a test that needs a separate recording builds its own record.
    void send(PlayKind kind, std::uint64_t player, const char* clip, bool loop = false,
              AudioBus bus = AudioBus::Effects) {
        PlayRecord r;
        r.kind = kind;
        r.clip = clip;
        r.playerId = player;
        r.heard = true;
        r.loop = loop;
        audio->play(r, bus);
    }

    FileResources resources{defaultAssetRoots()};
    std::ostringstream err;
    std::unique_ptr<MixerAudio> audio;
};

TEST_F(Mixer, oneShotsOfOnePlayerOverlap) {
    send(PlayKind::OneShot, 1, kLong);
    send(PlayKind::OneShot, 1, kLong);
    send(PlayKind::OneShot, 1, kOther);
    EXPECT_EQ(audio->voicesOf(1), 3);
}

TEST_F(Mixer, playStartsTheMainVoiceOverAndLeavesTheOneShotsRinging) {
    send(PlayKind::OneShot, 1, kLong);
    send(PlayKind::Play, 1, kLong, true);
    send(PlayKind::Play, 1, kLong, true);
    // One voice is the one-shot and the other is the second Play, which took the place of the
    // first; without that replacement the count would be 3.
    EXPECT_EQ(audio->voicesOf(1), 2);
}

TEST_F(Mixer, stopAndForgetSilenceOnlyThatPlayer) {
    send(PlayKind::Play, 1, kLong);
    send(PlayKind::OneShot, 1, kOther);
    send(PlayKind::Play, 2, kLong);
    send(PlayKind::OneShot, 3, kOther);
    // The stop names only the long clip, but the count of 0 below shows that the player's one-shot
    // of the other clip ends with it.
    send(PlayKind::Stop, 1, kLong);
    EXPECT_EQ(audio->voicesOf(1), 0);
    EXPECT_EQ(audio->voicesOf(2), 1);
    audio->forget(2);
    EXPECT_EQ(audio->voicesOf(2), 0);
    // Player 3 has been neither stopped nor forgotten, so its one-shot has to outlast both calls.
    EXPECT_EQ(audio->voicesOf(3), 1);
}

TEST_F(Mixer, aBurstOfOneShotsGetsMoreChannelsRatherThanDroppingSounds) {
    const int before = audio->channelCount();
    // Asks for four more voices than there are channels at the start: with 8 channels, 12
    // one-shots would all have to sound at once.
    for (int i = 0; i < before + 4; ++i) send(PlayKind::OneShot, 7, kLong);
    EXPECT_EQ(audio->voicesOf(7), before + 4);
}

TEST_F(Mixer, theOptionsVolumesScaleTheMusicAndEffectsBusesApartAndReachSoundingVoices) {
    send(PlayKind::Play, 1, kLong, true, AudioBus::Music);  // the menu theme
    send(PlayKind::OneShot, 2, kOther);                     // a call: an effect
    EXPECT_EQ(audio->volumeOf(1), MIX_MAX_VOLUME);
    EXPECT_EQ(audio->volumeOf(2), MIX_MAX_VOLUME);
    // The arguments are master, music and effects in percent, and master multiplies each bus. With
    // SDL_mixer's maximum of 128, music becomes 128 x 50% x 0% = 0 and effects 128 x 50% x 100% =
    // 64.
    audio->setVolumes(50, 0, 100);
    EXPECT_EQ(audio->volumeOf(1), 0);
    EXPECT_EQ(audio->volumeOf(2), MIX_MAX_VOLUME / 2);
    // Music is now 128 x 100% x 25% = 32, and effects 128 x 100% x 50% = 64: the same effects
    // level as before, reached through the bus instead of the master.
    audio->setVolumes(100, 25, 50);
    EXPECT_EQ(audio->volumeOf(1), MIX_MAX_VOLUME / 4);
    EXPECT_EQ(audio->volumeOf(2), MIX_MAX_VOLUME / 2);
    // A voice started later gets the volumes too, and out-of-range values are held in.
    audio->setVolumes(400, -3, 100);
    send(PlayKind::OneShot, 3, kLong, false, AudioBus::Music);
    EXPECT_EQ(audio->volumeOf(3), 0);
    // A master of 400 counts as 100, so the effects voice that is already sounding returns to the
    // full 128 and no higher.
    EXPECT_EQ(audio->volumeOf(2), MIX_MAX_VOLUME);
}

// Four seconds of a mono 16-bit tone at `rate`, as a WAV file.
void writeTone(const std::filesystem::path& file, int rate) {
    std::ofstream out(file, std::ios::binary);
    // Both helpers copy the integer's bytes as they lie in memory, which matches WAV's
    // little-endian fields on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const int frames = 4 * rate;
    const auto bytes = static_cast<std::uint32_t>(frames * 2);
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes; 36 covers the rest of the header: 4 for
    // WAVE, 24 for the format chunk and 8 for the data chunk's heading.
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two-byte samples, so 44100 Hz gives 88200.
    u32(static_cast<std::uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    for (int i = 0; i < rate; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * ((i / 20) % 2 ? 1 : -1))));
}

TEST_F(Mixer, mixesAt44100HzSoTheFrontEndsSoundsAreNeverDownSampledAndTheGamesStillPlay) {
    EXPECT_EQ(audio->mixRate(), 44100);
    class Tones : public FileResources {
    public:
        using FileResources::FileResources;
        std::filesystem::path dir;
        // Names under "tone/" lead to the test's own folder, so "tone/22050" becomes 22050.wav in
        // dir; other names resolve as usual, which keeps the shipped call reachable.
        std::filesystem::path soundFile(std::string_view path) const override {
            if (path.starts_with("tone/")) return dir / (std::string(path.substr(5)) + ".wav");
            return FileResources::soundFile(path);
        }
    };
    Tones tones{defaultAssetRoots()};
    // The process id in the folder name keeps test programs running at the same time out of each
    // other's files.
    tones.dir = std::filesystem::temp_directory_path() / ("qm-tones-" + std::to_string(::getpid()));
    std::filesystem::create_directories(tones.dir);
    writeTone(tones.dir / "44100.wav", 44100);
    writeTone(tones.dir / "22050.wav", 22050);
    // The old backend goes first, because make_unique would otherwise build the new one while the
    // old still exists.
    audio.reset();
    audio = std::make_unique<MixerAudio>(tones, err);
    // The call first: decoding and up-sampling it may take a while on a busy machine, and
    // the short tones must still be sounding when they are counted.
    send(PlayKind::OneShot, 3, kOther);  // a call as the game ships it
    send(PlayKind::OneShot, 1, "tone/44100");
    send(PlayKind::OneShot, 2, "tone/22050");
    EXPECT_EQ(audio->voicesOf(1), 1);
    EXPECT_EQ(audio->voicesOf(2), 1);
    EXPECT_EQ(audio->voicesOf(3), 1);
    EXPECT_EQ(err.str(), "");
    // TearDown runs only after the local tones is gone, so the backend is released here, while its
    // resources and their files still exist.
    audio.reset();
    std::filesystem::remove_all(tones.dir);
}

TEST_F(Mixer, playsTheRecordingBehindTheClipSoACallSpeaksThePlayersLanguage) {
    class Voices : public FileResources {
    public:
        using FileResources::FileResources;
        std::filesystem::path dir;
        std::filesystem::path soundFile(std::string_view path) const override {
            if (path == "calls/uk/call") return dir / "uk.wav";
            // If the backend looked up the clip instead of the source, it would land on this
            // absent file and the voice count below would be 0.
            if (path == "calls/call") return "/nonexistent/call.wav";  // only the variant exists
            return FileResources::soundFile(path);
        }
    };
    Voices voices{defaultAssetRoots()};
    voices.dir = std::filesystem::temp_directory_path() / ("qm-voices-" + std::to_string(::getpid()));
    std::filesystem::create_directories(voices.dir);
    writeTone(voices.dir / "uk.wav", 44100);
    audio.reset();
    audio = std::make_unique<MixerAudio>(voices, err);
    // The clip keeps the plain name while the source names the Ukrainian variant; one voice and no
    // message show that the source was the one loaded.
    PlayRecord r;
    r.kind = PlayKind::OneShot;
    r.clip = "calls/call";
    r.source = "calls/uk/call";
    r.playerId = 1;
    r.heard = true;
    audio->play(r, AudioBus::Effects);
    EXPECT_EQ(audio->voicesOf(1), 1);
    EXPECT_EQ(err.str(), "");
    audio.reset();
    std::filesystem::remove_all(voices.dir);
}

TEST_F(Mixer, aMissingOrBrokenSoundPlaysNothingAndIsToldOnce) {
    class Broken : public FileResources {
    public:
        using FileResources::FileResources;
        std::filesystem::path junk;
        std::filesystem::path pipe;
        std::filesystem::path soundFile(std::string_view path) const override {
            if (path == "broken") return junk;
            if (path == "gone") return "/nonexistent/gone.wav";
            if (path == "pipe") return pipe;
            return FileResources::soundFile(path);
        }
    };
    Broken broken{defaultAssetRoots()};
    broken.junk = std::filesystem::temp_directory_path() / ("qm-broken-" + std::to_string(::getpid()) + ".wav");
    // The file exists and starts with the right tag, but no chunks follow it, so the failure comes
    // from decoding and not from a failed lookup.
    std::ofstream(broken.junk) << "RIFF and nothing else";
    // Only the last extension is swapped, so qm-broken-123.wav gives qm-broken-123.pipe.wav: a
    // separate path that still ends like a sound file.
    broken.pipe = std::filesystem::path(broken.junk).replace_extension(".pipe.wav");
    ASSERT_EQ(mkfifo(broken.pipe.c_str(), 0600), 0);
    // If a read does block, SIGALRM ends the whole test program after 20 seconds instead of
    // leaving it hanging.
    alarm(20);  // reading the pipe as a sound would wait for a writer forever
    audio.reset();
    audio = std::make_unique<MixerAudio>(broken, err);
    // Twelve plays over four names; the three lines expected below leave no room for a repeat in
    // the later rounds.
    for (int i = 0; i < 3; ++i) {
        send(PlayKind::OneShot, 1, "broken");
        send(PlayKind::Play, 1, "gone");
        send(PlayKind::OneShot, 1, "nothing at all");
        send(PlayKind::OneShot, 1, "pipe");
    }
    // Cancels the pending alarm, which would otherwise kill the program during a later test.
    alarm(0);
    EXPECT_EQ(audio->voicesOf(1), 0);
    const std::string told = err.str();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 3) << told;
    EXPECT_NE(told.find("\"pipe\": is a named pipe"), std::string::npos) << told;
    std::filesystem::remove(broken.junk);
    std::filesystem::remove(broken.pipe);
}

}  // namespace
}  // namespace qm::desktop
