/*
 * Builds the larger sounds from the Dsp parts: blows on ringing bodies, breaking glass, voices, a
 * failing loudspeaker, a motor and seamless loops. A blow is made in two steps: strike() writes an
 * excitation into an empty signal, then ringInto() plays it through a ModeBank and adds the result
 * to the mix. A voice runs a Glottis pulse through a FormantBank tuned to a Vowel. Random values
 * come from a Noise passed in or held, so changing the number or order of draws changes whatever
 * is drawn from it afterwards.
 */
#include "sound/Kit.h"

#include <algorithm>
#include <cmath>

namespace qm::sound {

// Adds one full-height sample, then noise that fades over four times grit seconds, down to about
// 2%. A grit of 0 leaves the bare impulse and draws no noise, and the division by grit is never
// reached. A start past the end does nothing.
void strike(Signal& excitation, Noise& noise, double at, double gain, double grit) {
    const std::size_t start = sampleAt(at);
    if (start >= excitation.size()) return;
    excitation[start] += gain;
    const std::size_t length = samplesFor(grit * 4);
    for (std::size_t i = 1; i < length && start + i < excitation.size(); ++i) {
        excitation[start + i] += gain * 0.6 * noise.white() * std::exp(-timeOf(i) / grit);
    }
}

// The bank is taken by value, so the ringing does not alter the caller's copy, which can be used
// again from the same state.
void ringInto(Signal& into, const Signal& excitation, ModeBank bank, double gain) {
    for (std::size_t i = 0; i < into.size() && i < excitation.size(); ++i)
        into[i] += gain * bank.process(excitation[i]);
}

void metalCrash(Signal& into, Noise& noise, double at, double base, double gain) {
    const std::size_t start = sampleAt(at);
    Signal excitation(into.size(), 0.0);
    // The first blow and the sheet slapping back a few times while it buckles.
    strike(excitation, noise, at, 1.0, 0.004);
    // The slaps weaken as 0.5, 0.25, 0.17 and so on. Their random shift of up to 10 ms is less
    // than the 12 ms spacing, so they stay in order.
    for (int k = 1; k <= 5; ++k) strike(excitation, noise, at + 0.012 * k + noise.uniform(0, 0.01), 0.5 / k, 0.002);
    // Close pairs such as 1.0 and 1.013 beat against each other: at a base of 200 Hz, 2.6 times a
    // second. Higher modes die sooner, so the crash darkens as it rings.
    ModeBank sheet(base, {{1.0, 1.3, 0.8},
                          {1.013, 1.2, 0.7},
                          {1.47, 1.0, 0.6},
                          {2.09, 0.9, 0.55},
                          {2.13, 0.8, 0.5},
                          {2.89, 0.7, 0.45},
                          {3.61, 0.55, 0.4},
                          {4.72, 0.45, 0.35},
                          {5.83, 0.35, 0.3},
                          {7.37, 0.3, 0.25},
                          {9.11, 0.22, 0.2},
                          {11.9, 0.15, 0.15},
                          {15.3, 0.1, 0.1}});
    // Rung into its own signal so that the soft clip below bends only the sheet, not what the mix
    // already holds.
    Signal ringing(into.size(), 0.0);
    ringInto(ringing, excitation, sheet, 1.0);
    Biquad boomFilter = lowPass(160, 1.2), clatterLow = highPass(1200), clatterHigh = lowPass(9000);
    Osc boom;
    for (std::size_t i = start; i < into.size(); ++i) {
        const double t = timeOf(i - start);
        // The pitch drops from 108 Hz towards 38 Hz while the thump dies away.
        const double thump = boom.sine(70 * std::exp(-t * 9) + 38) * hit(t, 0.002, 0.45);
        const double body = boomFilter.process(noise.white()) * hit(t, 0.001, 0.3) * 3;
        const double clatter = clatterHigh.process(clatterLow.process(noise.white())) * hit(t, 0.0005, 0.18);
        into[i] += gain * (0.9 * thump + 0.6 * body + 0.5 * clatter + 0.5 * softClip(2 * ringing[i]));
    }
}

void glassShatter(Signal& into, Noise& noise, double at, double spread, double gain) {
    const int shards = 70;
    for (int k = 0; k < shards; ++k) {
        // Most shards fall early, a few tinkle late.
        const double u = noise.uniform(0, 1);
        // Squaring u crowds the shards towards the start: half of them fall in the first quarter
        // of the spread.
        const double when = at + spread * u * u;
        const double f = noise.uniform(2600, 9500);
        const double decay = noise.uniform(0.03, 0.12);
        // Ties loudness to the same u, so late shards are also the quieter ones.
        const double g = gain * noise.uniform(0.15, 1.0) * (1.2 - u);
        const std::size_t start = sampleAt(when), length = samplesFor(decay);
        Osc a(noise.uniform(0, 1)), b(noise.uniform(0, 1));
        // At most 9500 * 2.3 = 21850 Hz, which keeps the second tone just under Nyquist at 22050
        // Hz.
        const double ratio = noise.uniform(1.4, 2.3);
        for (std::size_t i = 0; i < length && start + i < into.size(); ++i) {
            const double t = timeOf(i);
            into[start + i] += g * (a.sine(f) + 0.5 * b.sine(f * ratio)) * hit(t, 0.0003, decay);
        }
    }
    // The first breaking crack: a hard bright noise burst.
    Biquad bright = highPass(2500);
    const std::size_t start = sampleAt(at);
    for (std::size_t i = 0; i < samplesFor(0.08) && start + i < into.size(); ++i) {
        into[start + i] += gain * 1.4 * bright.process(noise.white()) * hit(timeOf(i), 0.0005, 0.07);
    }
}

// Each row is one formant: centre and bandwidth in Hz, then gain relative to the first. Rows run
// from low to high in every vowel, which mixVowels relies on as it blends them by position.
const Vowel kVowelA = {{{800, 90, 1.0}, {1150, 100, 0.6}, {2900, 140, 0.25}, {3900, 180, 0.12}}};
const Vowel kVowelE = {{{530, 70, 1.0}, {1840, 120, 0.5}, {2480, 140, 0.3}, {3500, 180, 0.12}}};
const Vowel kVowelI = {{{290, 60, 1.0}, {2250, 130, 0.35}, {3000, 160, 0.3}, {3700, 200, 0.12}}};
const Vowel kVowelO = {{{460, 70, 1.0}, {820, 80, 0.55}, {2800, 150, 0.15}, {3500, 180, 0.08}}};
const Vowel kVowelU = {{{330, 60, 1.0}, {720, 80, 0.4}, {2500, 150, 0.1}, {3400, 180, 0.05}}};
const Vowel kVowelAe = {{{700, 90, 1.0}, {1700, 120, 0.6}, {2500, 140, 0.35}, {3600, 180, 0.15}}};

// Moves the formants themselves instead of crossfading two sounds: halfway from kVowelA to kVowelI
// the first one lies at 545 Hz.
Vowel mixVowels(const Vowel& a, const Vowel& b, double x) {
    x = clamp01(x);
    Vowel out;
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = {a[k].freq + (b[k].freq - a[k].freq) * x, a[k].bandwidth + (b[k].bandwidth - a[k].bandwidth) * x,
                  a[k].gain + (b[k].gain - a[k].gain) * x};
    }
    return out;
}

Vowel scaleVowel(const Vowel& v, double factor) {
    Vowel out = v;
    for (auto& f : out) {
        f.freq *= factor;
        // Widens by the root only, so raised formants also get sharper: a factor of 4 doubles the
        // ratio of frequency to bandwidth.
        f.bandwidth *= std::sqrt(factor);
    }
    return out;
}

void FormantBank::tune(const Vowel& vowel) {
    for (std::size_t k = 0; k < filters_.size(); ++k) {
        // Q is centre over bandwidth, 800 / 90 or about 8.9 for the first row of kVowelA. The
        // floor of 10 Hz avoids a division by zero.
        filters_[k].set(Biquad::Kind::BandPass, vowel[k].freq, vowel[k].freq / std::max(vowel[k].bandwidth, 10.0));
        gains_[k] = vowel[k].gain;
    }
}

double FormantBank::process(double x) {
    double sum = 0;
    for (std::size_t k = 0; k < filters_.size(); ++k) sum += gains_[k] * filters_[k].process(x);
    return sum;
}

double Glottis::process(double f0, double rasp, double breath) {
    // A falling ramp with a sharp reset: the closing snap of the folds carries the buzz.
    const double pulse = -osc_.saw(f0 * scale_);
    const double open = osc_.phase() < 0.45 ? 1.0 : 0.25;
    // Rasp weakens every second cycle, which brings in a tone an octave below; at 1 those cycles
    // lose their pulse altogether. Breath is four times stronger in the first 45% of the cycle.
    const double out = gain_ * (odd_ ? 1 - rasp : 1) * pulse + breath * open * noise_.white();
    // Pitch and loudness change only where the wave restarts, so each cycle keeps its shape. The
    // clamps stop a rare large draw from stalling or flipping the voice.
    if (osc_.wrapped()) {
        scale_ = std::clamp(1 + jitter_ * noise_.gauss(), 0.5, 1.5);
        gain_ = std::clamp(1 + shimmer_ * noise_.gauss(), 0.1, 2.0);
        odd_ = !odd_;
    }
    return out;
}

BrokenSpeaker::BrokenSpeaker(Noise& noise, double drive, int bits, double dropoutsPerSecond)
    : noise_(noise), drive_(drive), bits_(bits), dropoutChance_(dropoutsPerSecond / kRate) {}

double BrokenSpeaker::process(double x) {
    // These filters come before the clipping, so they do not take away the overtones it adds.
    double y = lp2_.process(lp1_.process(hp2_.process(hp1_.process(x))));
    y = cone_.process(y);
    // With a positive drive the bias already holds the upper side near 0.71, so the clip at 0.8
    // trims only the lower side.
    y = hardClip(asymmetric(drive_ * y, 0.3), 0.8);
    y = crush(hold_.process(y, 2.4), bits_);
    // The torn surround buzzes against the grille on loud peaks.
    const double over = std::max(0.0, std::abs(y) - 0.45);
    y += 1.6 * over * rattle_.process(noise_.white());
    // A loose wire: now and then the cone nearly goes dead for a moment.
    if (dropLeft_ == 0 && noise_.chance(dropoutChance_)) dropLeft_ = samplesFor(noise_.uniform(0.01, 0.045));
    // The gain heads for 0.06 through dropGain_ rather than jumping there. No new dropout can
    // begin until the present one has counted down.
    const double target = dropLeft_ > 0 ? 0.06 : 1.0;
    if (dropLeft_ > 0) --dropLeft_;
    y *= dropGain_.process(target);
    // About 14 crackles a second, added after the dropout gain so they are heard at full strength
    // even while the cone is nearly dead.
    if (noise_.chance(14.0 / kRate)) y += noise_.uniform(-0.5, 0.5);
    return y;
}

double Servo::process(double freq, double grind) {
    const double motor = motor_.saw(freq);
    // The ratio is not quite 4, so the teeth slowly drift against the motor and the tone keeps
    // changing.
    const double mesh = mesh_.square(freq * 4.02, 0.3);
    const double rough = roughness_.process(noise_.white()) * 6;
    double v = 0.5 * whine_.process(motor + 0.5 * mesh);
    v += 0.35 * teeth_.process(mesh * (1 + grind * rough));
    v += 0.25 * brush_.process(noise_.white()) * (0.6 + 0.4 * motor);
    // mesh is positive for only 30% of its cycle, so this noise comes in bursts, one per tooth.
    v += grind * 0.3 * noise_.white() * std::max(0.0, mesh) * std::abs(rough);
    return v;
}

double loopSine(std::uint64_t cycles, std::size_t i, std::size_t n, double phase) {
    // The remainder is taken in whole numbers, so the phase stays exact however long the loop, and
    // sample n would equal sample 0. With 3 cycles in 8 samples, i = 3 gives 9 % 8 = 1, an eighth
    // of a turn.
    const std::uint64_t at = (cycles * i) % n;
    return std::sin(kTwoPi * static_cast<double>(at) / static_cast<double>(n) + phase);
}

Signal loopNoise(Noise& noise, std::size_t n, Biquad a, Biquad b) {
    // The filters run round the loop until their state has forgotten the start; the last
    // lap is kept.
    Signal raw(n), out(n);
    for (double& x : raw) x = noise.white();
    for (int lap = 0; lap < 3; ++lap) {
        // Every lap replays the same noise and overwrites the last. The final lap starts with the
        // filters as the loop's end left them, which is what closes the seam.
        for (std::size_t i = 0; i < n; ++i) out[i] = b.process(a.process(raw[i]));
    }
    return out;
}

// Moves the starting point to the upward crossing with the smallest step, so playback begins close
// to zero. This suits only a signal that already loops, as the old end and start become
// neighbours. With no crossing found, best stays 0 and nothing moves.
void startOnRisingZero(Signal& loop) {
    std::size_t best = 0;
    double bestSize = 1e9;
    for (std::size_t i = 1; i < loop.size(); ++i) {
        if (loop[i - 1] < 0 && loop[i] >= 0 && std::abs(loop[i]) + std::abs(loop[i - 1]) < bestSize) {
            bestSize = std::abs(loop[i]) + std::abs(loop[i - 1]);
            best = i;
        }
    }
    std::rotate(loop.begin(), loop.begin() + static_cast<std::ptrdiff_t>(best), loop.end());
}

}  // namespace qm::sound
