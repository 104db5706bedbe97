// The menu theme: a worn music box playing a slow waltz in A minor over a dark pad.
// The menu starts it again every kThemePeriod seconds as an overlapping one-shot, so
// the phrase lasts exactly one period and whatever sounds past it (the last notes'
// rings, the echo, the pad's fade) lies over the start of the next one. The pad is a
// function of the position in the phrase alone, fading out after the period exactly as
// the next copy fades in, so the two copies add up to one unbroken pad.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "sound/Designs.h"

namespace qm::sound {

namespace {

// The worn spring makes the whole box drift a few cents, slowly.
double warble(double t) { return 0.0035 * std::sin(kTwoPi * 0.37 * t) + 0.002 * std::sin(kTwoPi * 1.1 * t + 1); }

void musicBox(Signal& out, Noise& n) {
    const double beat = kThemePeriod / 12;  // four bars of three
    const struct {
        double beat;
        int note;
        double gain;
    } notes[] = {
        {0, 76, 1.0},    {1, 81, 0.9},   {2, 84, 0.85},  // Am: E A C
        {3, 83, 0.9},    {4, 81, 0.8},   {5, 77, 0.85},  // F:  B (the sour fourth) A F
        {5.5, 88, 0.3},                                  // a ghost of a higher comb
        {6, 74, 0.9},    {7, 77, 0.8},   {8, 81, 0.85},  // Dm: D F A
        {9, 83, 0.9},    {10, 80, 0.85}, {11, 71, 0.8},  // E:  B G# B, down to lead back to E
        {10.5, 89, 0.3},                                 // the flat ninth, barely there
    };
    // A tine's modes: the fundamental, the weak octave the pluck adds, and the high,
    // quickly dying overtones of a clamped steel tongue.
    const struct {
        double ratio, gain, decay;
    } partials[] = {{1, 1.0, 2.6}, {2, 0.12, 1.2}, {3, 0.04, 0.7}, {5.93, 0.18, 0.4}};
    Biquad pluckTone = highPass(3000);
    for (const auto& note : notes) {
        const double start = std::max(0.0, note.beat * beat + n.uniform(-0.008, 0.008));
        const double f = midiHz(note.note) * (1 + n.uniform(-0.003, 0.003));
        const std::size_t first = sampleAt(start);
        double phase[std::size(partials)] = {};
        for (std::size_t i = first; i < out.size(); ++i) {
            const double t = timeOf(i), age = std::max(0.0, t - start);
            const double env = std::exp(-6.9 * age / partials[0].decay);
            if (env < 1e-4) break;
            double v = 0;
            for (std::size_t k = 0; k < std::size(partials); ++k) {
                const double fk = f * partials[k].ratio * (1 + warble(t));
                if (fk > kRate * 0.45) continue;
                phase[k] += kTwoPi * fk / kRate;
                v += partials[k].gain * std::exp(-6.9 * age / partials[k].decay) * std::sin(phase[k]);
            }
            const double attack = 1 - std::exp(-age / 0.001);
            const double pluck =
                i - first < samplesFor(0.004) ? 0.25 * pluckTone.process(n.white()) * std::exp(-age / 0.001) : 0;
            out[i] += note.gain * (attack * v + pluck);
        }
    }
    // A dull echo a beat and a half behind: part of what rings on into the next phrase.
    Delay echo(2.0);
    OnePole dark(2500);
    const double delay = 1.5 * beat * kRate;
    for (double& x : out) {
        const double back = dark.process(echo.read(delay));
        echo.write(x + 0.35 * back);
        x += 0.35 * back;
    }
}

// The pad, on the phrase position alone: every frequency is a whole number of cycles per
// period, so it is the same signal at the same position in every copy.
void pad(Signal& out, Noise& n) {
    const std::size_t period = samplesFor(kThemePeriod);
    const double bar = kThemePeriod / 4;
    const int chords[4][4] = {{45, 52, 57, 60}, {41, 48, 53, 57}, {38, 45, 50, 53}, {40, 47, 52, 56}};
    const double detunes[] = {0, 0.25, -0.375};  // Hz: slow beating, whole cycles per period
    constexpr int kHarmonics = 7;
    auto cycles = [&](double hz) { return static_cast<std::uint64_t>(std::llround(hz * kThemePeriod)); };
    double phases[4][4][3];
    for (auto& chord : phases)
        for (auto& note : chord)
            for (double& p : note) p = n.uniform(0, kTwoPi);
    // A dark wind under it, also a loop of one period.
    Signal wind(period), raw(period);
    for (double& x : raw) x = n.white();
    Biquad w1 = bandPass(350, 0.8), w2 = lowPass(700);
    for (int lap = 0; lap < 3; ++lap)
        for (std::size_t i = 0; i < period; ++i) wind[i] = w2.process(w1.process(raw[i]));

    const double fade = std::min(2.0, kThemePeriod / 4);
    double gains[kHarmonics] = {};
    for (std::size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // Fades in over the first seconds; fades out past the period as the next copy fades in.
        double whole = 1;
        if (t < fade) whole = 0.5 - 0.5 * std::cos(kPi * t / fade);
        if (t >= kThemePeriod) {
            const double u = (t - kThemePeriod) / fade;
            whole = u >= 1 ? 0 : 0.5 + 0.5 * std::cos(kPi * u);
        }
        if (whole <= 0) continue;
        const std::size_t at = i % period;
        const double tau = timeOf(at);
        const double cutoff = 500 + 300 * (0.5 - 0.5 * std::cos(kTwoPi * tau / kThemePeriod));
        double v = 0;
        for (int c = 0; c < 4; ++c) {
            // Each chord holds its bar, crossfading over 0.6 s round the bar lines (the
            // first one's fade-in wraps round from the end of the phrase).
            double d = tau - c * bar;
            if (d < -kThemePeriod / 2) d += kThemePeriod;
            if (d > kThemePeriod / 2) d -= kThemePeriod;
            const double in = clamp01((d + 0.3) / 0.6), out_ = clamp01((bar + 0.3 - d) / 0.6);
            const double weight = std::sin(kPi / 2 * in) * std::sin(kPi / 2 * out_);
            if (weight <= 0) continue;
            for (int k = 0; k < 4; ++k) {
                const double f = midiHz(chords[c][k]);
                for (int h = 1; h <= kHarmonics; ++h) {
                    const double x = h * f / cutoff;
                    gains[h - 1] = 1.0 / h / std::sqrt(1 + x * x * x * x);
                }
                for (int voice = 0; voice < 3; ++voice) {
                    const std::uint64_t base = cycles(f + detunes[voice]);
                    for (int h = 1; h <= kHarmonics; ++h) {
                        v += weight * gains[h - 1] *
                             loopSine(base * static_cast<std::uint64_t>(h), at, period, phases[c][k][voice] * h);
                    }
                }
                if (k == 0) v += weight * 0.8 * loopSine(cycles(f / 2), at, period);  // the sub an octave down
            }
        }
        const double windLevel = 0.6 + 0.4 * std::sin(kTwoPi * 2 * tau / kThemePeriod);
        out[i] += whole * (0.12 * v + 1.2 * windLevel * wind[at]);
    }
}

}  // namespace

Signal menuTheme(Take& take) {
    Noise& n = take.noise;
    Signal box = take.blank(), under = take.blank();
    musicBox(box, n);
    pad(under, n);
    Signal out = take.blank();
    for (std::size_t i = 0; i < take.count; ++i) out[i] = box[i] + 0.5 * under[i];
    addReverb(out, 0.95, 0.85, 0.5, 0.35);
    fadeEnds(out, 0.0005, 0.4);
    return out;
}

}  // namespace qm::sound
