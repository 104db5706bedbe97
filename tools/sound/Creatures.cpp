// The birds: Garry's cry, Polly's run and move, the Fool's laugh and the four screams.
// Each animatronic has its own voice box: a rasping pulse through moving formants,
// pushed through whatever is left of its loudspeaker.
#include <algorithm>
#include <cmath>
#include <vector>

#include "sound/Designs.h"

namespace qm::sound {

Signal garryCry(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // A drake's rasping "kreeb" quack, three short and one drawn out, through a dying speaker.
    const double s = take.seconds / 3.0;
    const struct {
        double at, length;
    } quacks[] = {{0.08 * s, 0.3 * s}, {0.52 * s, 0.28 * s}, {0.98 * s, 0.32 * s}, {1.55 * s, 0.75 * s}};
    Glottis throat(n, 0.035, 0.12);
    FormantBank bill;
    Biquad nasal = Biquad(Biquad::Kind::Peak, 1350, 3, -10), kBurst = bandPass(2500, 2);
    BrokenSpeaker speaker(n, 4.5, 6, 3.0);
    Osc mains;
    const Vowel closed = scaleVowel(kVowelU, 1.15), open = scaleVowel(kVowelAe, 1.1);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        double x = -1, voiced = 0, onset = 0;
        for (const auto& q : quacks) {
            if (t >= q.at && t <= q.at + q.length) {
                x = (t - q.at) / q.length;
                voiced = gate(t, q.at, q.at + q.length, 0.012, 0.04);
                onset = hit(t - q.at, 0.0005, 0.02);
            }
        }
        const double shape = x < 0 ? 0 : x;
        const double f0 = 230 * (1 + 0.25 * std::sin(kPi * std::pow(shape, 0.6))) - 40 * shape;
        if (i % 16 == 0)
            bill.tune(
                mixVowels(mixVowels(closed, open, smoothstep(0, 0.3, shape)), closed, smoothstep(0.8, 1.0, shape)));
        const double src = throat.process(f0, 0.55 + 0.3 * shape, 0.25);
        const double v = nasal.process(bill.process(src)) * voiced + 0.5 * onset * kBurst.process(n.white());
        out[i] = speaker.process(2.2 * v) + 0.02 * mains.sine(50) + 0.006 * n.white();
    }
    addReverb(out, 0.5, 0.75, 0.5, 0.2);
    fadeEnds(out, 0.01, 0.1);
    return out;
}

Signal pollyRun(Take& take) {
    Noise& n = take.noise;
    const double length = take.seconds;
    Signal source = take.blank(), rattle = take.blank(), out = take.blank();
    // Wet webbed feet slapping the flooded corridor, quicker and quicker as she closes in.
    std::vector<double> steps;
    for (double t = 0.12, gap = 0.21; t < length - 0.12; t += gap * n.uniform(0.9, 1.1)) {
        steps.push_back(t);
        gap = std::max(0.14, gap * 0.975);
    }
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const double foot = k % 2 == 0 ? 1.0 : 1.15;
        Biquad squelch, slap = highPass(1200);
        Osc thud;
        const std::size_t start = sampleAt(steps[k]);
        for (std::size_t j = 0; j < samplesFor(0.16) && start + j < take.count; ++j) {
            const double t = timeOf(j);
            if (j % 16 == 0) squelch.set(Biquad::Kind::BandPass, (700 + 1700 * std::exp(-t * 60)) * foot, 2.5);
            source[start + j] += 1.8 * squelch.process(n.white()) * hit(t, 0.001, 0.09) +
                                 1.4 * slap.process(n.white()) * hit(t, 0.0003, 0.012) +
                                 0.4 * thud.sine(60 + 60 * std::exp(-t * 50)) * hit(t, 0.002, 0.1);
        }
        // Drops flung off the feet, each a tiny rising plink.
        for (int d = n.pick(2, 6); d > 0; --d) {
            const std::size_t at = sampleAt(steps[k] + n.uniform(0.02, 0.14));
            const double f = n.uniform(900, 1600), g = n.uniform(0.1, 0.25);
            Osc drop;
            for (std::size_t j = 0; j < samplesFor(0.03) && at + j < take.count; ++j) {
                const double t = timeOf(j);
                source[at + j] += g * drop.sine(f * (1 + t / 0.01)) * hit(t, 0.0005, 0.02);
            }
        }
    }
    // Her servos: a loose cover plate rattling, the motor whining under load.
    for (double t = 0.05; t < length; t += 1 / (26 + n.uniform(-6, 6)))
        strike(rattle, n, t, n.uniform(0.3, 1.0), 0.0005);
    ringInto(source, rattle, ModeBank(900, {{1, 0.04, 0.7}, {1.93, 0.03, 0.6}, {3.4, 0.02, 0.5}, {5.1, 0.015, 0.3}}),
             0.25);
    Servo servo(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        source[i] += 0.35 * servo.process(190 + 40 * std::sin(kTwoPi * 0.7 * t) + 30 * t / length, 0.6);
    }
    // The approach: from far down the corridor (dull, quiet, mostly room) to the doorway.
    Biquad air1, air2;
    Reverb corridor(0.85, 0.84, 0.45);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double p = std::pow(timeOf(i) / length, 1.3);
        if (i % 32 == 0) {
            air1.set(Biquad::Kind::LowPass, 600 + 11000 * p * p, 0.7);
            air2.set(Biquad::Kind::LowPass, 600 + 11000 * p * p, 0.7);
        }
        const double near = air2.process(air1.process(source[i])) * dbToGain(-26 + 26 * p);
        out[i] = near + 0.6 * corridor.process(source[i] * dbToGain(-24 + 12 * p));
    }
    fadeEnds(out, 0.01, 0.05);
    return out;
}

Signal pollyMove(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), clicks = take.blank(), slips = take.blank();
    const double s = take.seconds;
    // A short whirr as a joint turns, then the joint creaks as it takes her weight.
    const Line whirr{{0.02 * s, 140}, {0.09 * s, 310}, {0.38 * s, 290}, {0.5 * s, 170}};
    Servo servo(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        out[i] += 0.9 * gate(t, 0.02 * s, 0.52 * s, 0.03, 0.05) * servo.process(whirr.at(t), 0.35);
    }
    strike(clicks, n, 0.02 * s, 0.6, 0.0005);
    strike(clicks, n, 0.52 * s, 1.0, 0.001);  // the arm stops against its end
    ringInto(out, clicks, ModeBank(700, {{1, 0.06, 0.6}, {2.3, 0.04, 0.5}, {3.9, 0.03, 0.4}}), 0.5);
    const Line rate{{0.55 * s, 30}, {0.68 * s, 85}, {0.82 * s, 60}, {0.95 * s, 22}};
    for (double t = 0.55 * s; t < 0.95 * s; t += 1 / (rate.at(t) * n.uniform(0.85, 1.15))) {
        strike(slips, n, t, gate(t, 0.55 * s, 0.95 * s, 0.05, 0.1) * n.uniform(0.6, 1.0), 0.0004);
    }
    ringInto(
        out, slips,
        ModeBank(520, {{1, 0.05, 0.8}, {1.93, 0.04, 0.6}, {2.87, 0.03, 0.5}, {4.1, 0.02, 0.35}, {5.6, 0.015, 0.2}}),
        0.9);
    addReverb(out, 0.5, 0.78, 0.5, 0.3);
    fadeEnds(out, 0.005, 0.04);
    return out;
}

Signal foolVoice(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // A laugh from three voice boxes that never agreed on a pitch: "ha-ha-ha... haaa".
    struct Syllable {
        double at, length, pitch;
    };
    std::vector<Syllable> laugh;
    double t0 = 0.1, gap = 0.2;
    for (int k = 0; k < 9 && t0 + 0.75 < take.seconds; ++k) {
        laugh.push_back({t0, 0.12, 330 - 12.0 * k + n.uniform(-15, 15)});
        t0 += gap;
        gap += 0.0075;
    }
    const double lastLength = std::min(0.55, take.seconds - t0 - 0.2);
    laugh.push_back({t0, lastLength, 240});
    Glottis a(n, 0.02, 0.08), b(n, 0.02, 0.08), c(n, 0.03, 0.1);
    FormantBank mouth;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        double voice = 0, aspiration = 0, f = 240, x = 0;
        for (const auto& syl : laugh) {
            if (t >= syl.at && t <= syl.at + syl.length) {
                x = (t - syl.at) / syl.length;
                voice = gate(t, syl.at + 0.03, syl.at + syl.length, 0.015, 0.05);
                aspiration = gate(t, syl.at, syl.at + 0.05, 0.005, 0.03);
                const bool last = &syl == &laugh.back();
                f = last ? 240 - 90 * x : syl.pitch * (1 - 0.12 * x);
            }
        }
        f *= 1 + 0.02 * std::sin(kTwoPi * 6.5 * t);
        // The formants sweep up through the laugh and fall back as it dies.
        const double sweep = 1 + 0.25 * std::sin(kPi * t / take.seconds);
        if (i % 16 == 0)
            mouth.tune(scaleVowel(mixVowels(kVowelA, kVowelE, 0.5 - 0.5 * std::cos(kTwoPi * 0.8 * t)), 1.08 * sweep));
        const double src = (a.process(f, 0.1, 0.1) + 0.6 * b.process(f * 1.059, 0.1, 0.1) +
                            0.35 * c.process(f * 0.5 * 1.013, 0.3, 0.05)) *
                               voice +
                           1.5 * aspiration * n.white();
        const double y = mouth.process(src) * (0.75 + 0.25 * std::sin(kTwoPi * 37 * t));
        out[i] = softClip(1.5 * y);
    }
    addReverb(out, 0.7, 0.8, 0.45, 0.35);
    fadeEnds(out, 0.01, 0.2);
    return out;
}

namespace {

// What an animatronic's scream is made of.
struct Screech {
    Line pitch;
    double rasp = 0.3, breath = 0.2, jitter = 0.03;
    Vowel open = kVowelA, shut = kVowelO;
    double mouthHz = 3;  // how fast the jaw works
    double tremoloHz = 8, tremoloDepth = 0.2;
    double detune = 1.03;              // the second, worse voice box
    double brayHz = 0, brayDepth = 0;  // pitch flipping between two notes
    double ringHz = 0, ringDepth = 0;  // a torn speaker's ring modulation
    double drive = 3;
    double start = 0.03, end = 1.85;
};

Signal screech(Take& take, const Screech& s) {
    Noise& n = take.noise;
    Signal out = take.blank();
    Glottis a(n, s.jitter, 0.15), b(n, s.jitter, 0.15);
    FormantBank mouth;
    Biquad presence(Biquad::Kind::HighShelf, 2000, 0.7, 6);
    Osc wobble, bray, ring;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        const double env = gate(t, s.start, s.end, 0.03, 0.3);
        double f = s.pitch.at(t) * (1 + 0.015 * wobble.sine(5.5));
        if (s.brayDepth > 0) f *= 1 + s.brayDepth * std::tanh(4 * bray.sine(s.brayHz));
        if (i % 16 == 0) mouth.tune(mixVowels(s.open, s.shut, 0.5 + 0.5 * std::sin(kTwoPi * s.mouthHz * t)));
        const double src = a.process(f, s.rasp, s.breath) + 0.7 * b.process(f * s.detune, s.rasp, s.breath);
        double y = 6 * presence.process(mouth.process(src));
        y *= 1 - s.tremoloDepth * (0.5 + 0.5 * std::sin(kTwoPi * s.tremoloHz * t));
        if (s.ringDepth > 0) y *= 1 - s.ringDepth + s.ringDepth * ring.sine(s.ringHz);
        out[i] = env * (0.5 * softClip(s.drive * y) + 0.3 * fold(0.7 * s.drive * y));
    }
    return out;
}

void finishScream(Signal& out) {
    addReverb(out, 0.6, 0.78, 0.45, 0.2);
    fadeEnds(out, 0.001, 0.15);
}

}  // namespace

Signal bertScream(Take& take) {
    // The big goose: a honking shriek into his own microphone, the PA howling with it.
    Screech s{.pitch = Line{{0, 380}, {0.12, 540}, {0.6, 480}, {1.3, 440}, {1.8, 300}}};
    s.open = scaleVowel(kVowelA, 0.9);
    s.shut = scaleVowel(kVowelO, 1.0);
    s.rasp = 0.35;
    s.drive = 4;
    Signal out = screech(take, s);
    Noise& n = take.noise;
    metalCrash(out, n, 0.0, 120, 0.9);
    Osc howl;
    Servo neck(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // His long neck's heavy servo lunging forward.
        out[i] += 0.4 * neck.process(85 + 30 * smoothstep(0, 1.5, t), 0.5) * gate(t, 0.02, 1.9, 0.05, 0.3);
        const double feedback = gate(t, 0.25, 1.7, 1.0, 0.05);
        out[i] += 0.3 * feedback * howl.sine(2350 + 130 * smoothstep(0.25, 1.6, t) + 8 * std::sin(kTwoPi * 6 * t));
        out[i] = hardClip(1.3 * out[i], 1.0);  // the PA runs out of headroom
    }
    finishScream(out);
    return out;
}

Signal ronaldScream(Take& take) {
    // The torn penguin: a braying see-saw shriek, sparks from his open chest, grinding gears.
    Screech s{.pitch = Line{{0, 450}, {0.2, 560}, {1.0, 520}, {1.8, 380}}};
    s.open = scaleVowel(kVowelAe, 1.05);
    s.shut = scaleVowel(kVowelE, 1.1);
    s.mouthHz = 4.5;
    s.brayHz = 4.5;
    s.brayDepth = 0.16;
    s.ringHz = 110;
    s.ringDepth = 0.5;
    s.rasp = 0.45;
    s.tremoloDepth = 0.1;
    s.drive = 3.5;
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
        out[i] += 0.6 * sparkTone.process(crackle) * gate(t, 0.02, 1.9, 0.01, 0.2);
        out[i] += 0.3 * servo.process(70 + 20 * std::sin(kTwoPi * 1.5 * t), 1.0) * gate(t, 0.05, 1.9, 0.1, 0.3);
    }
    finishScream(out);
    return out;
}

Signal pollyScream(Take& take) {
    // The one-eyed duck: a shrill, shaking quack-screech, servos rattling, water flying.
    Screech s{.pitch = Line{{0, 700}, {0.1, 1050}, {0.5, 980}, {1.0, 1100}, {1.7, 760}}};
    s.open = scaleVowel(kVowelAe, 1.35);
    s.shut = scaleVowel(kVowelA, 1.3);
    s.mouthHz = 6;
    s.tremoloHz = 14;
    s.tremoloDepth = 0.5;
    s.detune = 0.97;
    s.rasp = 0.25;
    s.drive = 3;
    Signal out = screech(take, s);
    Noise& n = take.noise;
    metalCrash(out, n, 0.0, 330, 0.6);
    Signal rattle = take.blank();
    for (double t = 0.02; t < 1.9; t += 1 / (30 + n.uniform(-6, 6))) strike(rattle, n, t, n.uniform(0.3, 1.0), 0.0005);
    ringInto(out, rattle, ModeBank(900, {{1, 0.04, 0.7}, {1.93, 0.03, 0.6}, {3.4, 0.02, 0.5}, {5.1, 0.015, 0.3}}), 0.5);
    Servo legs(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        out[i] += 0.2 * legs.process(240 + 60 * std::sin(kTwoPi * 2.5 * t), 0.3) * gate(t, 0.02, 1.9, 0.05, 0.3);
    }
    // A wet slap as she lands on you.
    Biquad splash = bandPass(1200, 1.5);
    for (std::size_t i = 0; i < samplesFor(0.25) && i < take.count; ++i) {
        out[i] += 0.9 * splash.process(n.white()) * hit(timeOf(i), 0.002, 0.2);
    }
    finishScream(out);
    return out;
}

Signal garryScream(Take& take) {
    // The drake, through the glass: a low rasping roar out of his broken speaker.
    Screech s{.pitch = Line{{0, 240}, {0.12, 330}, {0.8, 290}, {1.6, 200}}};
    s.open = scaleVowel(kVowelAe, 1.1);
    s.shut = scaleVowel(kVowelU, 1.15);
    s.rasp = 0.8;
    s.jitter = 0.05;
    s.breath = 0.35;
    s.mouthHz = 2.2;
    s.drive = 2.5;
    Signal voice = screech(take, s);
    Noise& n = take.noise;
    BrokenSpeaker speaker(n, 5, 5, 5.0);
    Signal out = take.blank();
    Servo body(n);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // The speaker carries his voice; his body's grinding servo is heard straight.
        out[i] = 0.8 * speaker.process(voice[i]) +
                 0.45 * body.process(120 - 25 * smoothstep(0, 1.8, t), 0.8) * gate(t, 0.02, 1.9, 0.05, 0.3);
    }
    metalCrash(out, n, 0.0, 100, 1.0);
    glassShatter(out, n, 0.0, 0.5, 0.5);
    finishScream(out);
    return out;
}

}  // namespace qm::sound
