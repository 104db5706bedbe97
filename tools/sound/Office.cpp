// The office's sounds: the phone, the monitor, the buttons, the shutters, the mains hum,
// the camera static, the goose mask and the menu's picture glitch.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound/Designs.h"

namespace qm::sound {

Signal phoneRing(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), hitsA = take.blank(), hitsB = take.blank(), clapper = take.blank();
    // An old wall phone: a 20 Hz ringing current swings the clapper between two steel
    // gongs. The exchange rings it twice in a double burst, then again halfway through.
    const double second = take.seconds / 2;
    for (double start : {0.0, second}) {
        for (double burst : {0.01, 0.61}) {
            const double from = start + burst;
            for (int k = 0; k < 8; ++k) {
                const double t = from + k / 20.0 + n.uniform(-0.0012, 0.0012);
                strike(hitsA, n, t, n.uniform(0.8, 1.0), 0.0004);
                strike(hitsB, n, t + 0.025, n.uniform(0.72, 0.95), 0.0004);
            }
            for (std::size_t i = sampleAt(from); i < sampleAt(from + 0.4) && i < take.count; ++i) clapper[i] = 1;
        }
    }
    ringInto(out, hitsA,
             ModeBank(1180, {{1.0, 1.6, 1.0},
                             {1.004, 1.5, 0.5},
                             {2.31, 1.1, 0.55},
                             {2.79, 0.9, 0.4},
                             {3.96, 0.7, 0.3},
                             {5.27, 0.5, 0.2},
                             {6.8, 0.35, 0.12}}));
    ringInto(out, hitsB,
             ModeBank(1395, {{1.0, 1.5, 1.0},
                             {1.005, 1.4, 0.45},
                             {2.27, 1.0, 0.5},
                             {2.84, 0.85, 0.4},
                             {4.02, 0.65, 0.28},
                             {5.35, 0.45, 0.18},
                             {6.7, 0.3, 0.1}}),
             0.85);
    // The armature's buzz while the current flows, and its low knock on each swing.
    Biquad buzz = bandPass(3800, 1.5), knock = lowPass(300);
    OnePole smooth(200);
    Osc swing;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double on = smooth.process(clapper[i]);
        const double s = swing.square(20, 0.15);
        out[i] += on * (0.05 * buzz.process(n.white()) * (1 + s) + 0.25 * knock.process(s));
    }
    addReverb(out, 0.35, 0.7, 0.5, 0.2);
    fadeEnds(out, 0.002, 0.1);
    return out;
}

Signal cameraSwitch(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), hits = take.blank();
    // The relay pulls in and its contacts bounce twice.
    strike(hits, n, 0.004, 1.0, 0.0003);
    strike(hits, n, 0.0072, 0.45, 0.0002);
    strike(hits, n, 0.0094, 0.2, 0.0002);
    ringInto(
        out, hits,
        ModeBank(1400, {{1, 0.035, 0.6}, {1.89, 0.025, 0.8}, {2.93, 0.02, 0.7}, {4.5, 0.015, 0.5}, {0.56, 0.05, 0.5}}));
    Osc coil, beep;
    Biquad soft = lowPass(4500), hiss = highPass(4000);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        if (t >= 0.004) out[i] += 0.4 * coil.sine(140) * hit(t - 0.004, 0.001, 0.04);
        // The monitor's confirmation beep, and the tube's hiss as the new feed comes up.
        const double g = gate(t, 0.045, 0.165, 0.004, 0.012);
        out[i] += 0.1 * g * soft.process(beep.square(1850));
        out[i] += 0.03 * hiss.process(n.white()) * gate(t, 0.01, 0.22, 0.02, 0.08);
    }
    addReverb(out, 0.3, 0.7, 0.5, 0.12);
    fadeEnds(out, 0.001, 0.02);
    return out;
}

Signal buttonClick(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), hits = take.blank();
    // The cap strikes the panel, then the contact snaps home.
    strike(hits, n, 0.003, 1.0, 0.0004);
    strike(hits, n, 0.029, 0.55, 0.0003);
    ringInto(out, hits, ModeBank(2300, {{1, 0.02, 0.7}, {1.7, 0.012, 0.6}, {2.26, 0.01, 0.45}, {0.5, 0.035, 0.5}}));
    Biquad tick = highPass(3000);
    Osc body;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        out[i] += 0.4 * tick.process(hits[i]);
        if (t >= 0.003) out[i] += 0.3 * body.sine(180) * hit(t - 0.003, 0.001, 0.02);
    }
    fadeEnds(out, 0.0005, 0.015);
    return out;
}

Signal shutterDoor(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank(), slats = take.blank(), impact = take.blank();
    const double land = std::min(0.57, take.seconds - 0.23);
    // The slats clatter over the rollers, faster and faster as the shutter drops.
    for (double t = 0.02; t < land - 0.01;) {
        strike(slats, n, t, n.uniform(0.3, 1.0) * (0.5 + 0.5 * t / land), 0.0008);
        t += n.uniform(0.7, 1.3) / (18 + 30 * t / land);
    }
    ringInto(
        out, slats,
        ModeBank(410, {{1, 0.12, 0.8}, {2.51, 0.09, 0.6}, {4.44, 0.07, 0.45}, {6.73, 0.05, 0.3}, {9.1, 0.04, 0.2}}),
        0.6);
    Biquad rumble = lowPass(220, 0.9), scrape = bandPass(1500, 4);
    OnePole wobble(12);
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i), along = clamp01(t / land);
        const double slide = gate(t, 0, land + 0.01, 0.05, 0.01) * (0.4 + 0.6 * along);
        if (i % 32 == 0) scrape.set(Biquad::Kind::BandPass, 1500 + 700 * along, 4);
        const double r = rumble.process(n.white()) * 2.5 * (0.7 + 0.3 * std::sin(kTwoPi * 23 * t));
        const double s = scrape.process(n.white()) * (0.5 + 3 * wobble.process(n.white()));
        out[i] += slide * (0.7 * r + 0.25 * s);
    }
    // It lands: a thud in the floor, the steel ringing, one small bounce.
    strike(impact, n, land, 1.0, 0.003);
    strike(impact, n, land + 0.045, 0.35, 0.002);
    ringInto(out, impact,
             ModeBank(150, {{1, 0.5, 0.6},
                            {1.58, 0.42, 0.55},
                            {2.31, 0.33, 0.5},
                            {3.12, 0.27, 0.4},
                            {4.47, 0.2, 0.3},
                            {5.9, 0.15, 0.25},
                            {8.2, 0.1, 0.15}}),
             0.7);
    Osc thump;
    Biquad body = lowPass(1400);
    for (std::size_t i = sampleAt(land); i < take.count; ++i) {
        const double t = timeOf(i) - land;
        out[i] += 1.3 * thump.sine(45 + 50 * std::exp(-t * 30)) * hit(t, 0.002, 0.3);
        out[i] += 0.8 * body.process(n.white()) * hit(t, 0.001, 0.06);
    }
    addReverb(out, 0.45, 0.75, 0.4, 0.22);
    fadeEnds(out, 0.01, 0.06);
    return out;
}

Signal electricityHum(Take& take) {
    Noise& n = take.noise;
    const std::size_t count = take.count;
    Signal out(count, 0.0);
    // Mains on a whole number of cycles (50 Hz for the usual lengths); every slower
    // movement repeats a whole number of times per loop as well.
    const auto cycles = static_cast<std::uint64_t>(std::max(1.0, std::round(50 * take.seconds)));
    // The hum: the transformer's core sings at twice the mains, with its harmonics.
    const struct {
        int k;
        double gain;
    } hum[] = {{1, 0.35}, {2, 1.0}, {3, 0.28}, {4, 0.42}, {5, 0.1}, {6, 0.22}, {8, 0.12}, {10, 0.07}, {12, 0.05}};
    double humPhase[std::size(hum)];
    for (double& p : humPhase) p = n.uniform(0, kTwoPi);
    // The buzz: a ragged, faint spray of high mains harmonics, its level wandering.
    constexpr int kFirstBuzz = 14, kLastBuzz = 110;
    std::vector<double> buzzPhase, buzzGain;
    for (int k = kFirstBuzz; k <= kLastBuzz; ++k) {
        buzzPhase.push_back(n.uniform(0, kTwoPi));
        buzzGain.push_back(std::pow(static_cast<double>(k) / kFirstBuzz, -0.9) * n.uniform(0.4, 1.0) *
                           (k % 2 == 0 ? 1.0 : 0.55));
    }
    // The sizzle: a loop of bright noise, strongest at each peak of the voltage.
    const Signal sizzle = loopNoise(n, count, highPass(2200), lowPass(8000));
    const double wobble1 = n.uniform(0, kTwoPi), wobble2 = n.uniform(0, kTwoPi);
    for (std::size_t i = 0; i < count; ++i) {
        double h = 0;
        for (std::size_t j = 0; j < std::size(hum); ++j)
            h += hum[j].gain * loopSine(cycles * hum[j].k, i, count, humPhase[j]);
        double b = 0;
        for (int k = kFirstBuzz; k <= kLastBuzz; ++k) {
            const std::size_t j = static_cast<std::size_t>(k - kFirstBuzz);
            b += buzzGain[j] * loopSine(cycles * static_cast<std::uint64_t>(k), i, count, buzzPhase[j]);
        }
        const double load = 1 + 0.05 * loopSine(1, i, count, wobble1) + 0.03 * loopSine(3, i, count, wobble2);
        const double wander = 0.6 + 0.4 * loopSine(2, i, count, wobble2) * loopSine(5, i, count, wobble1);
        const double peakOfWave = std::pow(std::abs(loopSine(cycles, i, count)), 6);
        out[i] = load * h + 0.16 * wander * b + 0.9 * sizzle[i] * peakOfWave * wander;
    }
    startOnRisingZero(out);
    return out;
}

Signal feedStatic(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    Biquad hp1 = highPass(250), hp2 = highPass(250), lp1 = lowPass(7000), lp2 = lowPass(7000);
    Biquad crackleTone = bandPass(3200, 2), frameBuzz = bandPass(180, 1);
    OnePole flutter(25), dropGain(150);
    Osc frame;
    double crackle = 0, dropUntil = -1;
    const double crackleFall = std::exp(-1.0 / (0.0004 * kRate));
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        double v = lp2.process(lp1.process(hp2.process(hp1.process(n.white()))));
        v *= 0.8 + 8 * flutter.process(n.white());
        // The signal drops out for a moment now and then.
        if (t > dropUntil && n.chance(3.0 / kRate)) dropUntil = t + n.uniform(0.015, 0.04);
        v *= dropGain.process(t < dropUntil ? 0.35 : 1.0);
        if (n.chance(60.0 / kRate)) crackle += n.uniform(-1, 1) * n.uniform(0.5, 3);
        crackle *= crackleFall;
        v += crackle + 0.5 * crackleTone.process(crackle);
        v += 0.08 * frameBuzz.process(frame.square(59.94, 0.1));
        out[i] = v;
    }
    fadeEnds(out, 0.003, 0.02);
    return out;
}

Signal gooseMask(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // Squeezed: the rubber reed honks through the bill; let go: the squeaker sucks air back in.
    const double end = take.seconds;
    const Line honkPitch{{0, 400}, {0.05, 560}, {0.2, 545}, {0.34, 500}, {0.42, 430}};
    const Line squeakPitch{{0.66 * end, 900}, {0.74 * end, 1250}, {0.88 * end, 1150}, {0.97 * end, 980}};
    FormantBank bill;
    bill.tune({{{1100, 160, 1.0}, {2350, 220, 0.7}, {3500, 260, 0.4}, {5200, 400, 0.2}}});
    Biquad chamber = peak(620, 1.5, 6), air = bandPass(3500, 1);
    OnePole flutter(30);
    Osc reed, squeaker;
    for (std::size_t i = 0; i < take.count; ++i) {
        const double t = timeOf(i);
        const double honk = gate(t, 0.005, 0.43, 0.015, 0.06);
        const double squeak = gate(t, 0.66 * end, 0.98 * end, 0.01, 0.05);
        const double wobble = 1 + 1.2 * flutter.process(n.white()) + 0.02 * std::sin(kTwoPi * 27 * t);
        const double src = reed.square(honkPitch.at(t) * wobble, 0.22);
        const double honked = chamber.process(bill.process(src) + 0.15 * src) * honk;
        const double q = squeaker.triangle(squeakPitch.at(t) * wobble) * squeak;
        out[i] = 0.6 * softClip(2.2 * honked) + 0.35 * q + 0.08 * air.process(n.white()) * (honk + squeak);
    }
    addReverb(out, 0.3, 0.7, 0.5, 0.12);
    fadeEnds(out, 0.002, 0.02);
    return out;
}

Signal pictureGlitch(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // The menu picture tears: the feed jumps between broken states every few ms.
    SampleHold hold;
    Osc tone, buzz, zap;
    for (std::size_t i = 0; i < take.count;) {
        const std::size_t length = samplesFor(n.uniform(0.012, 0.06));
        const int state = n.pick(0, 5);
        const double f = n.uniform(250, 3200), every = n.uniform(2, 14), g = n.uniform(0.5, 1.0);
        const int k = n.pick(1, 5);
        for (std::size_t j = 0; j < length && i < take.count; ++j, ++i) {
            const double t = timeOf(i);
            const double env = t < 0.35 ? 1 : std::exp(-(t - 0.35) * 9);
            double v = 0;
            switch (state) {
            case 0: v = 0.6 * crush(buzz.square(60.0 * k), 3); break;     // mains bars
            case 1: v = crush(hold.process(n.white(), every), 4); break;  // digital hash
            case 2: v = fold(3 * tone.sine(f)); break;                    // a sync tone folding over
            case 3: v = 0.05 * n.white(); break;                          // dropped
            default: v = n.chance(0.02) ? 1.5 * n.white() : 0; break;     // arcing
            }
            out[i] = g * env * v;
        }
    }
    // A falling zap as the tube discharges.
    for (std::size_t i = 0; i < take.count && i < samplesFor(0.3); ++i) {
        const double t = timeOf(i);
        out[i] += 0.6 * softClip(3 * zap.sine(70 + 2600 * std::exp(-t * 16))) * hit(t, 0.001, 0.35);
    }
    Biquad hp = highPass(70), lp = lowPass(9000);
    for (double& x : out) x = lp.process(hp.process(x));
    fadeEnds(out, 0.001, 0.03);
    return out;
}

}  // namespace qm::sound
