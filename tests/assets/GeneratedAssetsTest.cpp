// The assets this build generated, read back from disk: every sound the game loads is
// there, exactly as long as its timing relies on, never at full scale, never silent;
// the loops join without a click; the attack's scream is the loudest sound of all and the
// front end's sounds sit where the mix needs them; the rules the nights and the menu lean
// on hold (Polly's run, the phone ring, the theme re-triggered over itself); every
// picture resolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Resources.h"
#include "scenes/AssetList.h"

namespace qm {

// Names a sound by its path in the test output.
void PrintTo(const SoundAsset& sound, std::ostream* os) { *os << sound.path; }

namespace {

namespace fs = std::filesystem;

struct Pcm {
    std::uint32_t rate = 0;
    std::uint16_t channels = 0, bits = 0, format = 0;
    std::vector<int> samples;  // 16-bit values
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0; }
};

std::uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// A RIFF WAVE file walked chunk by chunk; nullopt when it is not one.
std::optional<Pcm> readWav(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    Pcm pcm;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = le32(&b[at + 4]);
        const std::size_t body = at + 8;
        if (body + size > b.size()) return std::nullopt;
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            pcm.format = le16(&b[body]);
            pcm.channels = le16(&b[body + 2]);
            pcm.rate = le32(&b[body + 4]);
            pcm.bits = le16(&b[body + 14]);
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            if (pcm.bits != 16) return std::nullopt;
            for (std::size_t i = 0; i + 1 < size; i += 2) {
                pcm.samples.push_back(static_cast<std::int16_t>(le16(&b[body + i])));
            }
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveData || pcm.rate == 0) return std::nullopt;
    return pcm;
}

fs::path generated(const std::string& path) { return fs::path(QM_BUILD_ASSETS) / (path + ".wav"); }

double dbfs(double sample16) { return 20 * std::log10(std::max(sample16, 1e-9) / 32768.0); }

double rmsOf(const std::vector<int>& s, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

// Loudness as the sounds are levelled by: the RMS of the loudest 400 ms after weighting
// as the ear does (the lows under 38 Hz cut, everything over 1.7 kHz lifted by 4 dB), at
// the file's own rate, in dBFS.
double loudnessDb(const Pcm& pcm) {
    // Two RBJ biquads (a high shelf and a high-pass), transposed direct form II.
    struct Biquad {
        double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
        Biquad(double nb0, double nb1, double nb2, double a0, double na1, double na2)
            : b0(nb0 / a0), b1(nb1 / a0), b2(nb2 / a0), a1(na1 / a0), a2(na2 / a0) {}
        double run(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    const double pi = 3.14159265358979323846, rate = pcm.rate;
    const double ws = 2 * pi * 1681 / rate, cs = std::cos(ws), as = std::sin(ws) / (2 * 0.707);
    const double A = std::pow(10.0, 4.0 / 40), sq = 2 * std::sqrt(A) * as;
    Biquad shelf(A * ((A + 1) + (A - 1) * cs + sq), -2 * A * ((A - 1) + (A + 1) * cs),
                 A * ((A + 1) + (A - 1) * cs - sq), (A + 1) - (A - 1) * cs + sq, 2 * ((A - 1) - (A + 1) * cs),
                 (A + 1) - (A - 1) * cs - sq);
    const double wc = 2 * pi * 38 / rate, cc = std::cos(wc), ac = std::sin(wc) / (2 * 0.5);
    Biquad cut((1 + cc) / 2, -(1 + cc), (1 + cc) / 2, 1 + ac, -2 * cc, 1 - ac);
    std::vector<double> power;
    for (int v : pcm.samples) {
        const double y = cut.run(shelf.run(v / 32768.0));
        power.push_back(y * y);
    }
    const std::size_t window = std::min(power.size(), static_cast<std::size_t>(0.4 * rate));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < power.size(); ++i) {
        sum += power[i];
        if (i >= window) sum -= power[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return window ? 10 * std::log10(std::max(best / static_cast<double>(window), 1e-20)) : -200;
}

const SoundAsset& soundAt(const std::string& path) {
    for (const auto& s : gameSounds()) {
        if (s.path == path) return s;
    }
    static const SoundAsset none{};
    ADD_FAILURE() << path << " is not in the list";
    return none;
}

// One of each sound file, read once.
const Pcm& loaded(const std::string& path) {
    static std::map<std::string, Pcm> cache;
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, readWav(generated(path)).value_or(Pcm{})).first;
    return it->second;
}

class EverySound : public ::testing::TestWithParam<SoundAsset> {};

TEST_P(EverySound, isAMono16BitWaveInTheBuild) {
    const SoundAsset& sound = GetParam();
    ASSERT_TRUE(fs::exists(generated(sound.path))) << generated(sound.path);
    const auto pcm = readWav(generated(sound.path));
    ASSERT_TRUE(pcm) << sound.path << " is not a 16-bit WAVE file";
    EXPECT_EQ(pcm->format, 1) << "PCM";
    EXPECT_EQ(pcm->channels, 1) << "mono";
    EXPECT_FALSE(pcm->samples.empty());
}

TEST_P(EverySound, lastsExactlyWhatTheGameTimesItBy) {
    const SoundAsset& sound = GetParam();
    // The calls, once voiced, last as long as their speech; only their stand-ins follow the list.
    if (sound.shape == SoundShape::Speech) GTEST_SKIP() << "a voiced call lasts as long as its words";
    const Pcm& pcm = loaded(sound.path);
    ASSERT_GT(pcm.rate, 0u) << sound.path;
    const double expected = sound.seconds * pcm.rate;
    EXPECT_NEAR(static_cast<double>(pcm.samples.size()), expected, 1.0) << sound.path;
    // And the game reads the same length through its own resource layer.
    const FileResources resources({QM_BUILD_ASSETS});
    const auto length = resources.soundLength(sound.path);
    ASSERT_TRUE(length) << sound.path;
    EXPECT_NEAR(*length, sound.seconds, 1.0 / pcm.rate) << sound.path;
}

TEST_P(EverySound, neverReachesFullScale) {
    const SoundAsset& sound = GetParam();
    const Pcm& pcm = loaded(sound.path);
    ASSERT_FALSE(pcm.samples.empty()) << sound.path;
    const auto [low, high] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
    EXPECT_GT(*low, -32768) << sound.path << " clips";
    EXPECT_LT(*high, 32767) << sound.path << " clips";
    // Our own sounds keep a decibel of headroom (the calls come from the voicing tool).
    if (sound.shape != SoundShape::Speech) {
        const double peak = std::max(std::abs(*low), std::abs(*high));
        EXPECT_LE(dbfs(peak), -1.0) << sound.path;
    }
}

TEST_P(EverySound, isHeard) {
    const SoundAsset& sound = GetParam();
    if (sound.shape == SoundShape::Speech) GTEST_SKIP() << "a call's stand-in is meant to be quiet";
    const Pcm& pcm = loaded(sound.path);
    ASSERT_FALSE(pcm.samples.empty()) << sound.path;
    EXPECT_GT(dbfs(rmsOf(pcm.samples, 0, pcm.samples.size())), -50.0) << sound.path << " is all but silent";
}

std::string testName(const ::testing::TestParamInfo<SoundAsset>& info) {
    std::string name;
    for (char c : info.param.path) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(GeneratedAssets, EverySound, ::testing::ValuesIn(gameSounds()), testName);

TEST(GeneratedAssets, noTwoSoundsAreTheSame) {
    std::map<std::vector<int>, std::string> seen;
    for (const auto& sound : gameSounds()) {
        if (sound.shape == SoundShape::Speech) continue;
        const Pcm& pcm = loaded(sound.path);
        const auto [it, added] = seen.emplace(pcm.samples, sound.path);
        EXPECT_TRUE(added) << sound.path << " is a copy of " << it->second;
    }
}

TEST(GeneratedAssets, everyLoopJoinsWithoutAClick) {
    int hums = 0;
    for (const auto& sound : gameSounds()) {
        if (sound.shape != SoundShape::Hum) continue;
        ++hums;
        const std::vector<int>& s = loaded(sound.path).samples;
        ASSERT_GT(s.size(), 4u) << sound.path;
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        const int join = std::abs(s.front() - s.back());
        // Looping, the last sample is followed by the first: that step must look like any other,
        const int around = std::max(std::abs(s[1] - s[0]), std::abs(s[s.size() - 1] - s[s.size() - 2]));
        EXPECT_LE(join, typical) << sound.path << ": the loop jumps by " << join;
        EXPECT_LE(join, 2 * around + 2) << sound.path << ": the waveform breaks at the join";
        // and both ends sit near a zero crossing.
        EXPECT_LE(std::abs(s.front()), 2 * typical + 2) << sound.path;
        EXPECT_LE(std::abs(s.back()), 2 * typical + 2) << sound.path;
    }
    EXPECT_GT(hums, 0) << "the list has no hum to loop";
}

// The attack's four screams: the loudest sounds of the game.
const char* const kScreams[] = {"audio/enemy voice/Bert scream", "audio/enemy voice/Ronald scream",
                                "audio/enemy voice/Polly scream", "audio/enemy voice/Garry scream"};

bool isScream(const std::string& path) {
    return std::find(std::begin(kScreams), std::end(kScreams), path) != std::end(kScreams);
}

// Every sound a player can hear besides the screams: the whole list (the calls' defaults
// among it) and the calls voiced in every language.
std::vector<std::string> everyOtherSound() {
    std::vector<std::string> paths;
    for (const auto& sound : gameSounds()) {
        if (!isScream(sound.path)) paths.push_back(sound.path);
    }
    const fs::path calls = fs::path(QM_BUILD_ASSETS) / "audio/calls";
    if (fs::is_directory(calls)) {
        for (const auto& language : fs::directory_iterator(calls)) {
            if (!language.is_directory()) continue;
            for (const auto& call : fs::directory_iterator(language.path())) {
                if (call.path().extension() != ".wav") continue;
                paths.push_back(fs::relative(call.path(), QM_BUILD_ASSETS).replace_extension().generic_string());
            }
        }
    }
    return paths;
}

class EveryScream : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryScream, peaksNearMinusOneDbfs) {
    const Pcm& pcm = loaded(GetParam());
    ASSERT_FALSE(pcm.samples.empty()) << GetParam();
    const auto [low, high] = std::minmax_element(pcm.samples.begin(), pcm.samples.end());
    const double peak = dbfs(std::max(std::abs(*low), std::abs(*high)));
    EXPECT_LE(peak, -1.0) << GetParam();
    EXPECT_GE(peak, -1.75) << GetParam() << " leaves headroom unused";
}

TEST_P(EveryScream, isLouderThanEveryOtherSoundByAClearMargin) {
    // Doors, footsteps, scare noises, the calls in every language, the win: the scream
    // tops them all by at least 4 dB of loudness.
    constexpr double kMarginDb = 4.0;
    const double scream = loudnessDb(loaded(GetParam()));
    int compared = 0;
    for (const std::string& other : everyOtherSound()) {
        const Pcm& pcm = loaded(other);
        ASSERT_FALSE(pcm.samples.empty()) << other;
        const double margin = scream - loudnessDb(pcm);
        EXPECT_GE(margin, kMarginDb) << GetParam() << " is only " << margin << " dB louder than " << other;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

std::string screamName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = std::string(info.param).substr(std::string("audio/enemy voice/").size());
    return name.substr(0, name.find(' '));
}

INSTANTIATE_TEST_SUITE_P(GeneratedAssets, EveryScream, ::testing::ValuesIn(kScreams), screamName);

TEST(GeneratedAssets, theFrontEndsSoundsSitWhereTheMixNeedsThem) {
    // Loudness of each sound against another's: the win carries like a door; the office's
    // ambience, under a whole night, stays below even the light's hum.
    const struct {
        const char* sound;
        const char* against;
        double fromDb, toDb;
    } mix[] = {
        {"audio/front/win chime", "audio/office/door", -3, 3},
        {"audio/front/win fanfare", "audio/office/door", -3, 3},
        {"audio/front/office ambience", "audio/office/electricity", -12, -4},
    };
    for (const auto& row : mix) {
        soundAt(row.sound);  // fails if the list lost it
        const double difference = loudnessDb(loaded(row.sound)) - loudnessDb(loaded(row.against));
        EXPECT_GE(difference, row.fromDb) << row.sound << " is " << difference << " dB against " << row.against;
        EXPECT_LE(difference, row.toDb) << row.sound << " is " << difference << " dB against " << row.against;
    }
}

TEST(GeneratedAssets, pollyRunsForThreeToFourSeconds) {
    const Pcm& run = loaded("audio/enemy voice/polly run");
    EXPECT_GE(run.seconds(), 3.0);
    EXPECT_LE(run.seconds(), 4.0);
}

TEST(GeneratedAssets, thePhoneRingsFiveToEightSecondsBeforeTheCall) {
    const Pcm& ring = loaded("audio/office/phone ring");
    EXPECT_GE(ring.seconds(), 5.0);
    EXPECT_LE(ring.seconds(), 8.0);
}

TEST(GeneratedAssets, theThemeRetriggeredEveryEightSecondsNeverGapsOrClips) {
    // The menu starts the theme again every 8 s as a one-shot that overlaps the last one.
    constexpr double kRetrigger = 8.0;
    const SoundAsset& asset = soundAt("audio/menu/theme");
    EXPECT_GE(asset.seconds, kRetrigger);
    const Pcm& theme = loaded(asset.path);
    ASSERT_GT(theme.rate, 0u);
    const auto period = static_cast<std::size_t>(kRetrigger * theme.rate);
    const std::size_t copies = 4, total = period * (copies - 1) + theme.samples.size();
    std::vector<int> mix(total, 0);
    for (std::size_t c = 0; c < copies; ++c) {
        for (std::size_t i = 0; i < theme.samples.size(); ++i) mix[c * period + i] += theme.samples[i];
    }
    const auto [low, high] = std::minmax_element(mix.begin(), mix.end());
    EXPECT_LT(std::max(-*low, *high), 32767) << "the overlapping copies clip";
    // From the first re-trigger on, every quarter second carries sound: the joins never gap.
    const std::size_t window = theme.rate / 4;
    double quietest = 1e9;
    for (std::size_t at = period; at + window <= period * copies; at += window) {
        quietest = std::min(quietest, dbfs(rmsOf(mix, at, at + window)));
    }
    EXPECT_GT(quietest, -45.0) << "the theme falls silent where it joins itself";
}

TEST(GeneratedAssets, everyPictureResolves) {
    const FileResources resources(defaultAssetRoots());
    for (const auto& picture : gamePictures()) {
        EXPECT_TRUE(resources.hasPicture(picture)) << picture;
        EXPECT_FALSE(resources.pictureFile(picture).empty()) << picture;
    }
}

}  // namespace
}  // namespace qm
