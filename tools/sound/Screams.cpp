// The four attack screams, the loudest sounds of the game. Each hits at once: a slam and
// a crash, and within a few milliseconds the bird's voice box at full cry, pushed through
// a metal throat and an amplifier driven far past its limits, over the grinding and
// whining of its own machinery.
#include <algorithm>
#include <cmath>

#include "sound/Designs.h"

namespace qm::sound {

namespace {

// What an animatronic's scream is made of.
struct Screech {
    Line pitch;
    double rasp = 0.3, breath = 0.2, jitter = 0.03;
    Vowel open = kVowelA, shut = kVowelO;
    double mouthHz = 3;  // how fast the jaw works
    double tremoloHz = 8, tremoloDepth = 0.2;
    double detune = 1.03;                     // the second, worse voice box
    double brayHz = 0, brayDepth = 0;         // pitch flipping between two notes
    double ringHz = 0, ringDepth = 0;         // a torn speaker's ring modulation
    double throatHz = 0, throatFeedback = 0;  // a metal tube ringing at throatHz and its multiples
    double gearHz = 0, gearDepth = 0;         // a gear train chopping the cry
    double chest = 0.5, chestHz = 230;        // the body: the cry an octave down, through the chest
    double drive = 3;
    double start = 0, end = 1.85;
};

Signal screech(Take& take, const Screech& s) {
    Noise& n = take.noise;
    Signal out = take.blank();
    Glottis a(n, s.jitter, 0.15), b(n, s.jitter, 0.15);
    FormantBank mouth;
    Biquad presence(Biquad::Kind::HighShelf, 2000, 0.7, 6), chest = bandPass(s.chestHz, 1.3);
    Delay throat(0.05);
    Osc wobble, bray, ring, gear, sub;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // Full cry within three milliseconds: no swell, the scream is simply there.
        const double env = gate(t, s.start, s.end, 0.003, 0.3);
        double f = s.pitch.at(t) * (1 + 0.015 * wobble.sine(5.5));
        if (s.brayDepth > 0) f *= 1 + s.brayDepth * std::tanh(4 * bray.sine(s.brayHz));
        if (i % 16 == 0) mouth.tune(mixVowels(s.open, s.shut, 0.5 + 0.5 * std::sin(kTwoPi * s.mouthHz * t)));
        const double src = a.process(f, s.rasp, s.breath) + 0.7 * b.process(f * s.detune, s.rasp, s.breath);
        double y = 6 * presence.process(mouth.process(src));
        y += 4 * s.chest * chest.process(src + sub.square(0.5 * f, 0.4));
        if (s.throatFeedback > 0) {
            // Out of the voice box into a steel tube: its echoes a few milliseconds apart make the cry metallic.
            y = (1 - s.throatFeedback) * y + s.throatFeedback * throat.read(kRate / s.throatHz);
            throat.write(y);
            y *= 2;
        }
        y *= 1 - s.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * s.tremoloHz * t));
        if (s.ringDepth > 0) y *= 1 - s.ringDepth + s.ringDepth * ring.sine(s.ringHz);
        if (s.gearDepth > 0) y *= 1 - s.gearDepth * (0.5 + 0.5 * std::tanh(5 * gear.sine(s.gearHz)));
        // The amplifier, far past its limits: rounded, folded and flattened all at once.
        const double d = s.drive * y;
        out[i] = env * (0.4 * softClip(d) + 0.3 * fold(0.7 * d) + 0.3 * hardClip(asymmetric(1.5 * d, 0.4), 0.8));
    }
    return out;
}

// The blow that opens every attack, the room around it and the end of the take.
void finishScream(Take& take, Signal& out) {
    Noise& n = take.noise;
    Biquad slam = lowPass(6000);
    Osc thump;
    for (std::size_t i = 0; i < samplesFor(0.3) && i < take.count; ++i) {
        const double t = timeOf(i);
        out[i] += 1.2 * slam.process(n.white()) * hit(t, 0.0005, 0.06) +
                  1.2 * thump.sine(48 + 110 * std::exp(-t * 30)) * hit(t, 0.001, 0.3);
    }
    // The office rings with it, and all of it comes out of one overdriven horn speaker: it
    // shrieks in the presence band, its peaks flatten and it stays dense to the end.
    addReverb(out, 0.6, 0.78, 0.45, 0.2);
    Biquad horn = peak(2900, 1.0, 7);
    for (double& x : out) x = softClip(horn.process(x));
    fadeEnds(out, 0, 0.15);
}

}  // namespace

Signal bertScream(Take& take) {
    // The big goose: a honking shriek into his own microphone, the PA howling with it.
    const Screech s{.pitch = Line{{0, 480}, {0.06, 540}, {0.6, 480}, {1.3, 440}, {1.8, 300}},
                    .rasp = 0.35,
                    .open = scaleVowel(kVowelA, 0.9),
                    .shut = scaleVowel(kVowelO, 1.0),
                    .throatHz = 610,
                    .throatFeedback = 0.45,
                    .chest = 0.8,
                    .chestHz = 180,
                    .drive = 4};
    Signal out = screech(take, s);
    Noise& n = take.noise;
    metalCrash(out, n, 0.0, 120, 0.9);
    Osc howl, mains;
    Servo neck(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // His long neck's heavy servo lunging forward.
        out[i] += 0.4 * neck.process(85 + 30 * smoothstep(0, 1.5, t), 0.5) * gate(t, 0, 1.9, 0.01, 0.3);
        const double feedback = gate(t, 0.2, 1.7, 0.6, 0.05);
        out[i] += 0.35 * feedback * howl.sine(2350 + 130 * smoothstep(0.2, 1.6, t) + 8 * std::sin(kTwoPi * 6 * t));
        // The PA's own buzz, pushed up with everything else.
        out[i] += 0.12 * mains.square(100, 0.2) * gate(t, 0, 1.85, 0.002, 0.3);
        out[i] = hardClip(1.3 * out[i], 1.0);  // the PA runs out of headroom
    }
    finishScream(take, out);
    return out;
}

Signal ronaldScream(Take& take) {
    // The torn penguin: a braying see-saw shriek, sparks from his open chest, grinding gears.
    const Screech s{.pitch = Line{{0, 520}, {0.08, 560}, {1.0, 520}, {1.8, 380}},
                    .rasp = 0.45,
                    .open = scaleVowel(kVowelAe, 1.05),
                    .shut = scaleVowel(kVowelE, 1.1),
                    .mouthHz = 4.5,
                    .tremoloDepth = 0.1,
                    .brayHz = 4.5,
                    .brayDepth = 0.16,
                    .ringHz = 110,
                    .ringDepth = 0.5,
                    .gearHz = 31,
                    .gearDepth = 0.3,
                    .chest = 0.6,
                    .drive = 3.5};
    Signal out = screech(take, s);
    Noise& n = take.noise;
    metalCrash(out, n, 0.0, 210, 0.8);
    Servo servo(n);
    Biquad sparkTone = highPass(3000);
    double spark = 0;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // Sparks come in spits of crackle.
        if (n.chance(9.0 / kRate)) spark = n.uniform(0.5, 1.0);
        spark *= 0.9995;
        const double crackle = n.chance(0.08) ? n.white() * spark : 0;
        out[i] += 0.6 * sparkTone.process(crackle) * gate(t, 0, 1.9, 0.002, 0.2);
        out[i] += 0.35 * servo.process(70 + 20 * std::sin(kTwoPi * 1.5 * t), 1.0) * gate(t, 0, 1.9, 0.01, 0.3);
    }
    finishScream(take, out);
    return out;
}

Signal pollyScream(Take& take) {
    // The one-eyed duck: a shrill, shaking quack-screech, servos rattling, water flying.
    const Screech s{.pitch = Line{{0, 900}, {0.05, 1050}, {0.5, 980}, {1.0, 1100}, {1.7, 760}},
                    .rasp = 0.25,
                    .open = scaleVowel(kVowelAe, 1.35),
                    .shut = scaleVowel(kVowelA, 1.3),
                    .mouthHz = 6,
                    .tremoloHz = 14,
                    .tremoloDepth = 0.45,
                    .detune = 0.97,
                    .throatHz = 1380,
                    .throatFeedback = 0.4,
                    .chest = 0.6,
                    .chestHz = 280,
                    .drive = 3};
    Signal out = screech(take, s);
    Noise& n = take.noise;
    metalCrash(out, n, 0.0, 330, 0.6);
    Signal rattle = take.blank();
    for (double t = 0.0; t < 1.9; t += 1 / (30 + n.uniform(-6, 6))) {
        strike(rattle, n, t, n.uniform(0.3, 1.0) * gate(t, 0, 1.9, 0, 0.35), 0.0005);  // settling with her
    }
    ringInto(out, rattle, ModeBank(900, {{1, 0.04, 0.7}, {1.93, 0.03, 0.6}, {3.4, 0.02, 0.5}, {5.1, 0.015, 0.3}}), 0.5);
    Servo legs(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        out[i] += 0.25 * legs.process(240 + 60 * std::sin(kTwoPi * 2.5 * t), 0.3) * gate(t, 0, 1.9, 0.01, 0.3);
    }
    // A wet slap as she lands on you.
    Biquad splash = bandPass(1200, 1.5);
    for (std::size_t i = 0; i < samplesFor(0.25) && i < take.count; ++i) {
        out[i] += 0.9 * splash.process(n.white()) * hit(timeOf(i), 0.001, 0.2);
    }
    finishScream(take, out);
    return out;
}

Signal garryScream(Take& take) {
    // The drake, through the glass: a low rasping roar out of his broken speaker.
    const Screech s{.pitch = Line{{0, 300}, {0.06, 330}, {0.8, 290}, {1.6, 200}},
                    .rasp = 0.8,
                    .breath = 0.35,
                    .jitter = 0.05,
                    .open = scaleVowel(kVowelAe, 1.1),
                    .shut = scaleVowel(kVowelU, 1.15),
                    .mouthHz = 2.2,
                    .chest = 0.9,
                    .chestHz = 160,
                    .drive = 2.5};
    Signal voice = screech(take, s);
    Noise& n = take.noise;
    BrokenSpeaker speaker(n, 5, 5, 5.0);
    Signal out = take.blank();
    Servo body(n);
    Biquad chest = lowPass(400);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // The speaker carries his voice (its cone lets the lows of the chest through); his
        // body's grinding servo is heard straight.
        out[i] = 0.8 * speaker.process(voice[i]) + 0.35 * chest.process(voice[i]) +
                 0.45 * body.process(120 - 25 * smoothstep(0, 1.8, t), 0.8) * gate(t, 0, 1.9, 0.01, 0.3);
    }
    metalCrash(out, n, 0.0, 100, 1.0);
    glassShatter(out, n, 0.0, 0.5, 0.5);
    finishScream(take, out);
    return out;
}

}  // namespace qm::sound
