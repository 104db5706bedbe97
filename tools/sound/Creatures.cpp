// The birds about the building: Garry's cry, Polly's run and move, the Fool's laugh. Each
// animatronic has its own voice box: a rasping pulse through moving formants, pushed
// through whatever is left of its loudspeaker. Their attack screams are in Screams.cpp.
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

}  // namespace qm::sound
