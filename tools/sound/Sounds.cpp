#include "sound/Sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "sound/Designs.h"

namespace qm::sound {

namespace {

// How loud each kind of sound sits in the mix (dBFS RMS over its loudest 400 ms): the
// attack's scream above everything, the effects even with one another, the static a
// little under them, the theme and the light's hum well under, and the office's
// ambience, which runs under the whole night, quietest of all.
enum class Loudness { Scream, Effect, Static, Music, Hum, Ambience, Untouched };

struct Level {
    double loudnessDb;
    double maxLimitingDb;  // how much of its peaks the limiter may take to get there
};

Level levelOf(Loudness l) {
    switch (l) {
    // As loud as the ceiling allows: the scream is limited hard, like the blown speaker it comes out of.
    case Loudness::Scream: return {-5.5, 3};
    case Loudness::Effect: return {-16, 6};  // short hits lose a little of their peaks
    case Loudness::Static: return {-19, 0};  // steady sounds keep their shape
    case Loudness::Music: return {-23, 0};
    case Loudness::Hum: return {-30, 0};
    case Loudness::Ambience: return {-36, 0};
    case Loudness::Untouched: break;
    }
    return {0, 0};
}

struct Design {
    std::string_view path;
    Signal (*make)(Take&);
    Loudness loudness;
};

const Design kDesigns[] = {
    {"audio/office/phone ring", phoneRing, Loudness::Effect},
    {"audio/enemy voice/polly run", pollyRun, Loudness::Effect},
    {"audio/enemy voice/polly move", pollyMove, Loudness::Effect},
    {"audio/enemy voice/Fool Voise", foolVoice, Loudness::Effect},
    {"audio/scare noise/Garry cry", garryCry, Loudness::Effect},
    {"audio/office/camera switch", cameraSwitch, Loudness::Effect},
    {"Images/MainMenu/main screen image switch", pictureGlitch, Loudness::Effect},
    {"audio/office/button click", buttonClick, Loudness::Effect},
    {"audio/office/door", shutterDoor, Loudness::Effect},
    {"audio/office/electricity", electricityHum, Loudness::Hum},
    {"audio/office/static", feedStatic, Loudness::Static},
    {"audio/office/goose mask", gooseMask, Loudness::Effect},
    {"audio/menu/theme", menuTheme, Loudness::Music},
    {"audio/scare noise/scare noise1", metalScrape, Loudness::Effect},
    {"audio/scare noise/scare noise2", distantFootsteps, Loudness::Effect},
    {"audio/scare noise/scare noise3", clank, Loudness::Effect},
    {"audio/scare noise/scare noise4", machineGroan, Loudness::Effect},
    {"audio/scare noise/scare noise5", woodKnocks, Loudness::Effect},
    {"audio/scare noise/scare noise6", whisperSweep, Loudness::Effect},
    {"audio/enemy voice/Bert scream", bertScream, Loudness::Scream},
    {"audio/enemy voice/Ronald scream", ronaldScream, Loudness::Scream},
    {"audio/enemy voice/Polly scream", pollyScream, Loudness::Scream},
    {"audio/enemy voice/Garry scream", garryScream, Loudness::Scream},
    {"audio/front/win chime", winChime, Loudness::Effect},
    {"audio/front/win fanfare", winFanfare, Loudness::Effect},
    {"audio/front/office ambience", officeAmbience, Loudness::Ambience},
};

Signal chime(Take& take) {
    Signal out = take.blank();
    Osc a, b;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        out[i] = (a.sine(880) + 0.3 * b.sine(1760)) * hit(t, 0.004, std::max(0.05, take.seconds));
    }
    fadeEnds(out, 0.001, 0.02);
    return out;
}

// A sound the list gained that has no design of its own yet still gets a real one.
Design generic(SoundShape shape) {
    switch (shape) {
    case SoundShape::Click: return {"", buttonClick, Loudness::Effect};
    case SoundShape::Tone: return {"", chime, Loudness::Effect};
    case SoundShape::Noise: return {"", feedStatic, Loudness::Static};
    case SoundShape::Hum: return {"", electricityHum, Loudness::Hum};
    case SoundShape::Ring: return {"", phoneRing, Loudness::Effect};
    case SoundShape::Voice: return {"", foolVoice, Loudness::Effect};
    case SoundShape::Music: return {"", menuTheme, Loudness::Music};
    case SoundShape::Speech: break;
    }
    return {"", callStandIn, Loudness::Untouched};
}

std::uint64_t seedOf(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

Signal callStandIn(Take& take) {
    // A quiet open line: band-limited hiss, a little crackle. The real calls are voiced.
    Signal out = take.blank();
    Noise& n = take.noise;
    Biquad hp = highPass(300), lp = lowPass(3400);
    for (double& x : out) {
        x = 0.012 * lp.process(hp.process(n.white()));
        if (n.chance(4.0 / kRate)) x += n.uniform(-0.03, 0.03);
    }
    fadeEnds(out, 0.01, 0.01);
    return out;
}

std::vector<float> synthesise(const SoundAsset& sound) {
    Design design = generic(sound.shape);
    if (sound.shape != SoundShape::Speech) {
        for (const auto& d : kDesigns) {
            if (d.path == sound.path) design = d;
        }
    }
    Take take(sound.seconds, seedOf(sound.path));
    Signal s = design.make(take);
    s.resize(take.count, 0.0);
    if (design.loudness != Loudness::Untouched) {
        if (sound.shape != SoundShape::Hum) {  // a loop keeps its exact shape
            removeDc(s);
            fadeEnds(s, 0, 0.002);
        }
        const Level target = levelOf(design.loudness);
        level(s, target.loudnessDb, kCeilingDb, target.maxLimitingDb);
    }
    const double ceiling = dbToGain(kCeilingDb);
    std::vector<float> out(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(std::clamp(s[i], -ceiling, ceiling));
    return out;
}

}  // namespace qm::sound
