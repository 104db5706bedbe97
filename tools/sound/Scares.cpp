// The six scare noises the building makes around the player: each is heard from a room
// away, so they all carry more of the room than of the source.
#include <algorithm>
#include <cmath>

#include "sound/Designs.h"

namespace qm::sound {

// Layers separate slips, rung through a mode bank, under friction noise and a squeal written
// sample by sample. The same 1.3 Hz sine sets the slip rate and the friction's brightness, so both
// must keep one frequency and phase to sound like a single movement.
Signal metalScrape(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), slips = take.blank();
    // No slips start in the last 0.35 s, which leaves the plate and the reverb time to ring out.
    const double end = take.seconds - 0.35;
    // Something heavy dragged over a steel plate: it sticks and slips dozens of times a
    // second, and every slip sets the plate ringing.
    for (double t = 0.04; t < end;) {
        const double p = (t - 0.04) / (end - 0.04);
        // The half sine swells and dies away: its factor is 0 at p = 0, about 0.44 at 0.1 and 1 at
        // 0.5. The loop keeps p below 1, so the sine never goes negative, where a power of 0.7
        // would give NaN.
        strike(slips, n, t, std::pow(std::sin(kPi * p), 0.7) * n.uniform(0.2, 1.0), 0.0006);
        // The rate stays between 10 and 100 slips a second (55 ± 35 ± 10), so the divisor cannot
        // reach zero and t moves forward on each pass. Wider swings could stall the loop.
        t += 1 / (55 + 35 * std::sin(kTwoPi * 1.3 * t) + n.uniform(-10, 10));
    }
    ringInto(out, slips,
             ModeBank(310, {{1, 0.3, 0.5},
                            {1.71, 0.26, 0.6},
                            {2.43, 0.22, 0.7},
                            {3.38, 0.2, 0.7},
                            {4.65, 0.16, 0.6},
                            {5.92, 0.12, 0.5},
                            {7.81, 0.1, 0.4},
                            {9.3, 0.08, 0.3}}),
             0.8);
    // The grinding between the slips, and the squeal the edge sings as it catches.
    Biquad friction = bandPass(2600, 1.5);
    OnePole rough(18);
    Osc squeal;
    const Line pitch{{0.1, 1650}, {0.6, 2150}, {1.0, 1900}, {1.2, 1750}};
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        const double env = gate(t, 0.02, end + 0.05, 0.15, 0.3);
        const double speed = 0.5 + 0.5 * std::sin(kTwoPi * 1.3 * t);
        if (i % 32 == 0) friction.set(Biquad::Kind::BandPass, 1800 + 1600 * speed, 1.5);
        const double grind = friction.process(n.white()) * env * (0.25 + 0.2 * speed);
        // Smoothed noise around 0.5 makes the edge catch and let go. The floor at 0 gives true
        // silences instead of a phase-flipped squeal, and the cap keeps a burst from jumping out.
        const double catchLevel = std::clamp(0.5 + 6 * rough.process(n.white()), 0.0, 1.5);
        const double sing = squeal.sine(pitch.at(t) * (1 + 0.004 * std::sin(kTwoPi * 5.5 * t)));
        out[i] += grind + 0.4 * sing * gate(t, 0.15, end, 0.12, 0.2) * catchLevel;
    }
    addReverb(out, 1.2, 0.86, 0.3, 0.45, 0.7);
    fadeEnds(out, 0.005, 0.1);
    return out;
}

Signal distantFootsteps(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // Four slow steps down a concrete corridor, one of them dragged a little.
    const struct { double at, gain; } steps[] = {{0.05, 0.8}, {0.43, 1.0}, {0.79, 0.85}, {1.17, 1.0}};
    // Each step gets its own oscillator and filters and counts time from its own start, so nothing
    // carries over from the step before. The closest steps are 0.36 s apart and each lasts at most
    // 0.35 s, so the dry steps don't overlap.
    for (const auto& step : steps) {
        Osc heel;
        Biquad heelNoise = lowPass(1400), scuff = bandPass(900, 1.2);
        const std::size_t start = sampleAt(step.at);
        for (std::size_t j = 0; j < samplesFor(0.35) && start + j < take.count; ++j) {
            const double t = timeOf(j);
            // The heel's pitch drops from 100 Hz towards 60 Hz, reaching about 75 Hz after 25 ms,
            // which makes it a thump and not a tone.
            const double h = 0.6 * heel.sine(60 + 40 * std::exp(-t * 40)) * hit(t, 0.003, 0.15);
            const double grit = heelNoise.process(n.white()) * hit(t, 0.001, 0.05) * 3;
            const double toe = scuff.process(n.white()) * hit(t - 0.065, 0.004, 0.07) * 0.6;
            out[start + j] += step.gain * (h + grit + toe);
        }
    }
    // Far away: the walls swallow the top and the corridor answers.
    Biquad far1 = lowPass(1100), far2 = lowPass(1100);
    // The filtering comes before the reverb, so the corridor answers an already dulled sound.
    for (double& x : out) x = far2.process(far1.process(x));
    addReverb(out, 1.4, 0.88, 0.5, 0.9, 0.45);
    fadeEnds(out, 0.005, 0.15);
    return out;
}

Signal clank(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), hits = take.blank();
    // A length of pipe dropped on concrete: it rings, bounces and settles.
    const struct {
        double at, gain;
    } bounces[] = {{0.02, 1.0}, {0.2, 0.45}, {0.31, 0.28}, {0.385, 0.17}, {0.43, 0.1}, {0.46, 0.06}};
    // The same table drives these strikes and the thuds below, so moving a bounce moves its ring
    // and its thud together. The gaps shrink from 0.18 s to 0.03 s as the pipe settles.
    for (const auto& b : bounces) strike(hits, n, b.at, b.gain, 0.0015);
    // The close pairs of modes beat against each other: 1.0 and 1.012 on 180 Hz lie about 2.2 Hz
    // apart, which gives the long ring its slow throb.
    ringInto(out, hits,
             ModeBank(180, {{1.0, 1.8, 0.8},
                            {1.012, 1.6, 0.6},
                            {2.756, 1.1, 0.7},
                            {2.771, 1.0, 0.5},
                            {5.404, 0.7, 0.5},
                            {8.933, 0.45, 0.35},
                            {13.34, 0.3, 0.25}}),
             0.7);
    // A thud lasts up to 0.3 s, longer than the gaps between bounces, so thuds overlap and are
    // summed, each with its own filter and oscillator.
    for (const auto& b : bounces) {
        Biquad floor = lowPass(800);
        Osc thud;
        const std::size_t start = sampleAt(b.at);
        for (std::size_t j = 0; j < samplesFor(0.3) && start + j < take.count; ++j) {
            const double t = timeOf(j);
            out[start + j] += b.gain * (1.5 * floor.process(n.white()) * hit(t, 0.001, 0.05) +
                                        0.6 * thud.sine(90) * hit(t, 0.002, 0.1));
        }
    }
    addReverb(out, 1.3, 0.88, 0.35, 0.5, 0.8);
    fadeEnds(out, 0.002, 0.25);
    return out;
}

Signal machineGroan(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), stress = take.blank();
    const double length = take.seconds;
    // A big motor labouring somewhere below, and the frame it drives groaning like a throat.
    const Line motorHz{{0, 38}, {0.6, 44}, {1.4, 35}, {length, 31}};
    const Line groanHz{{0, 62}, {0.8, 72}, {1.5, 57}, {length, 52}};
    Osc motor, sub, groan;
    Biquad motorTone(Biquad::Kind::LowPass, 300, 2.5), rumble = lowPass(140);
    FormantBank throat;
    OnePole wobble(3);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        // This also runs at i = 0, and it has to: the throat's gains start at zero, so it would be
        // silent until its first tuning.
        if (i % 32 == 0) {
            motorTone.set(Biquad::Kind::LowPass, 220 + 280 * std::sin(kPi * t / length), 2.5);
            throat.tune(scaleVowel(mixVowels(kVowelO, kVowelU, 0.5 + 0.5 * std::sin(kTwoPi * 0.6 * t)), 0.45));
        }
        const double env = gate(t, 0, length, 0.45, 0.6) * (0.8 + 0.2 * std::sin(kTwoPi * 0.7 * t));
        const double m = motorTone.process(motor.saw(motorHz.at(t)) + 0.6 * sub.sine(motorHz.at(t) / 2));
        // Slow noise bends the groan's pitch while raw white noise roughens its level, so it
        // wavers and rasps at once.
        const double g =
            throat.process(groan.saw(groanHz.at(t) * (1 + 0.5 * wobble.process(n.white()))) * (1 + 0.5 * n.white()));
        const double r = rumble.process(n.white()) * 3;
        // The envelope sits inside the clipper, so the groan distorts most when it is loudest and
        // cleans up as it fades.
        out[i] = softClip(1.6 * env * (0.7 * m + 6 * g + 0.4 * r));
    }
    // Two pings of a beam taking the strain.
    strike(stress, n, 0.95 * length / 2, 0.4, 0.001);
    strike(stress, n, 1.52 * length / 2, 0.3, 0.001);
    ringInto(out, stress, ModeBank(620, {{1, 0.6, 0.5}, {2.7, 0.4, 0.4}, {5.2, 0.25, 0.3}}), 0.4);
    addReverb(out, 1.3, 0.87, 0.45, 0.4, 0.8);
    fadeEnds(out, 0.05, 0.2);
    return out;
}

Signal woodKnocks(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // Four knocks on a wooden door, a pause, and one more.
    const struct { double at, gain; } knocks[] = {{0.03, 0.9}, {0.26, 1.0}, {0.5, 0.85}, {0.73, 0.95}, {1.55, 1.15}};
    for (const auto& k : knocks) {
        // Each knock needs its own excitation because its modes are detuned by up to 3%, 110 Hz
        // landing between about 107 and 113. Both banks share that detune, so they shift together.
        Signal hits = take.blank();
        strike(hits, n, k.at, k.gain, 0.001);
        strike(hits, n, k.at + 0.0015, 0.3 * k.gain, 0.0008);  // the knuckle's second contact
        const double detune = n.uniform(0.97, 1.03);
        ringInto(out, hits,
                 ModeBank(110 * detune, {{1, 0.16, 0.5},
                                         {2.1, 0.12, 0.7},
                                         {3.3, 0.09, 0.6},
                                         {4.6, 0.07, 0.5},
                                         {6.8, 0.05, 0.45},
                                         {9.2, 0.04, 0.4},
                                         {12.5, 0.03, 0.3}}));
        ringInto(out, hits, ModeBank(850 * detune, {{1, 0.05, 0.8}, {1.6, 0.03, 0.4}, {2.7, 0.02, 0.3}}), 1.2);
    }
    addReverb(out, 0.6, 0.78, 0.5, 0.35);
    fadeEnds(out, 0.002, 0.2);
    return out;
}

Signal whisperSweep(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // Breath shaped into almost-words, "s... haa... sh... iii", with a sweep of hiss through it.
    const Vowel sss = {{{5200, 1500, 0.6}, {7200, 2000, 1.0}, {9000, 2500, 0.4}, {3000, 800, 0.1}}};
    const Vowel shh = {{{2300, 500, 0.7}, {3200, 800, 1.0}, {4600, 1200, 0.5}, {1600, 400, 0.2}}};
    // Syllable times are written for a 2.4 s take and stretched by s: at 1.2 s, s is 0.5 and the
    // third syllable runs from 0.46 to 0.6 s. The gates' fade times are not scaled.
    const double s = take.seconds / 2.4;
    const struct {
        double from, to;
        Vowel vowel;
        double gain;
    } syllables[] = {{0.08 * s, 0.42 * s, sss, 0.7},
                     {0.45 * s, 0.85 * s, scaleVowel(kVowelA, 1.1), 1.6},
                     {0.92 * s, 1.2 * s, shh, 0.9},
                     {1.3 * s, 1.95 * s, scaleVowel(kVowelI, 1.1), 1.8}};
    FormantBank banks[4];
    for (int k = 0; k < 4; ++k) {
        Vowel whispered = syllables[k].vowel;
        // Doubling the bandwidths blunts the resonances, so the noise sounds breathy and not sung.
        for (auto& f : whispered) f.bandwidth *= 2;
        banks[k].tune(whispered);
    }
    Biquad sweep = bandPass(900, 4), breath = highPass(300);
    const Line centre{{0, 900}, {0.9 * s, 4500}, {1.8 * s, 1300}, {2.4 * s, 2000}};
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        const double source = breath.process(n.white());
        const double flutter = 0.8 + 0.2 * std::sin(kTwoPi * 7 * t);
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            const auto& syl = syllables[k];
            // Every bank runs on every sample, even outside its syllable, so its filters are
            // already settled when its gate opens. All of them and the sweep share one breath
            // source.
            v += syl.gain * gate(t, syl.from, syl.to, 0.08, 0.15) * banks[k].process(source);
        }
        if (i % 32 == 0) sweep.set(Biquad::Kind::BandPass, centre.at(t), 4);
        v += 0.35 * sweep.process(source) * gate(t, 0.05, take.seconds - 0.1, 0.2, 0.4);
        out[i] = v * flutter;
    }
    addReverb(out, 0.8, 0.82, 0.4, 0.5, 0.65);
    fadeEnds(out, 0.05, 0.3);
    return out;
}

}  // namespace qm::sound
