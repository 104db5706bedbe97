// The sounds the front end plays around the nights, never the scenes themselves: the
// chime and the fanfare of the 6 AM win, and the office's quiet ambience (a desk fan and
// the building's electrical hum), a seamless loop that runs under a night between events.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sound/Designs.h"

namespace qm::sound {

Signal winChime(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // Six o'clock: a rising A major chime on steel bars, the last note left to ring.
    const struct {
        double at;
        int note;
        double gain;
    } strikes[] = {{0.0, 81, 0.95}, {0.17, 85, 0.85}, {0.34, 88, 0.85}, {0.55, 93, 1.0}};
    for (const auto& s : strikes) {
        Signal mallet = take.blank();
        strike(mallet, n, s.at, s.gain, 0);  // a clean blow: its tick is added apart
        // A free steel bar's modes (its overtones far from harmonic), a slow beat in the
        // first from a second, nearly equal mode.
        ringInto(out, mallet,
                 ModeBank(midiHz(s.note), {{1, 2.4, 1.0}, {1.0025, 2.2, 0.35}, {2.756, 0.9, 0.32}, {5.404, 0.35, 0.12}},
                          s.note == 93 ? 1.0 : 0.75));
    }
    Biquad click = highPass(4000);
    Signal ticks = take.blank();
    for (const auto& s : strikes) strike(ticks, n, s.at, 0.5 * s.gain, 0.0003);
    for (std::size_t i = 0; i < take.count; ++i) out[i] += 0.3 * click.process(ticks[i]);
    addReverb(out, 0.8, 0.82, 0.4, 0.3);
    fadeEnds(out, 0.0005, 0.3);
    return out;
}

namespace {

// One brass note: three players a few cents apart, the tone opening with the breath's
// attack and settling, a scoop up into the pitch, vibrato once the note is held.
void brassNote(Signal& out, double at, double length, int note, double gain) {
    const double f0 = midiHz(note), release = 0.12;
    const std::size_t first = sampleAt(at), last = std::min(out.size(), sampleAt(at + length + release));
    Osc a, b, c;  // they start together, and only drift apart as the note is held
    Biquad tone, warmth = lowPass(6000);
    for (std::size_t i = first; i < last; ++i) {
        const double age = timeOf(i - first);
        const double swell = age < 0.025 ? age / 0.025 : 0.85 + 0.15 * std::exp(-(age - 0.025) / 0.08);
        // A long note swells as the players lean into it.
        const double lean = length > 1 ? 0.7 + 0.3 * smoothstep(0.2, length, age) : 1.0;
        const double env = lean * swell * (age > length ? std::exp(-(age - length) / (release / 4)) : 1.0);
        const double vibrato = 0.004 * smoothstep(0.15, 0.4, age) * std::sin(kTwoPi * 5.3 * age);
        const double f = f0 * (1 - 0.02 * std::exp(-age / 0.03) + vibrato);
        if ((i - first) % 16 == 0) {
            const double bright = 4 + 8 * std::exp(-age / 0.06) + 2 * smoothstep(0.1, 0.5, age);
            tone.set(Biquad::Kind::LowPass, f * bright, 0.9);
        }
        const double section = a.saw(f) + 0.45 * b.saw(f * 1.004) + 0.3 * c.saw(f * 0.9965);
        out[i] += gain * env * warmth.process(tone.process(softClip(0.7 * section)));
    }
}

// A timpani stroke: a felt mallet on a tuned membrane, the pitch sagging as it rings.
void timpani(Signal& out, Noise& n, double at, int note, double gain) {
    Signal mallet(out.size(), 0.0);
    strike(mallet, n, at, 1.0, 0.0005);
    Biquad felt = lowPass(900);
    for (double& x : mallet) x = felt.process(x);
    const double f = midiHz(note);
    ringInto(out, mallet, ModeBank(f, {{1, 1.6, 1.0}, {1.5, 1.0, 0.5}, {1.98, 0.7, 0.35}, {2.44, 0.5, 0.2}}), gain);
    Osc thump;
    for (std::size_t i = sampleAt(at); i < out.size(); ++i) {
        const double t = timeOf(i) - at;
        if (t > 0.4) break;
        out[i] += gain * 0.15 * thump.sine(f * (0.5 + 0.1 * std::exp(-t * 20))) * hit(t, 0.003, 0.35);
    }
}

}  // namespace

Signal winFanfare(Take& take) {
    Noise& n = take.noise;
    Signal out = take.blank();
    // A short brass call in A major, the minor of the menu's waltz turned bright: three
    // quick pick-ups to the tonic, a rising third and fifth, and the held chord.
    const double triplet = 0.13, hold = std::max(1.0, take.seconds - 2.1);
    const struct {
        double at, length;
        int note;
        double gain;
    } notes[] = {
        {0.0, 0.085, 64, 0.85}, {triplet, 0.085, 64, 0.85}, {2 * triplet, 0.085, 64, 0.9},
        {0.39, 0.42, 69, 1.0},  {0.39, 0.42, 57, 0.6},                              // the tonic, a low voice under it
        {0.88, 0.13, 73, 0.85}, {1.04, 0.13, 76, 0.9},                              // up the chord
        {1.2, hold, 69, 0.8},   {1.2, hold, 73, 0.7},       {1.2, hold, 76, 0.75},  // the held A major
        {1.2, hold, 57, 0.6},   {1.2, hold, 64, 0.5},
    };
    Signal brass = take.blank();
    for (const auto& note : notes) brassNote(brass, note.at, note.length, note.note, 0.22 * note.gain);
    // The bells of the horns: the blare sits round 1.3 kHz.
    Biquad bell = peak(1300, 0.9, 6);
    for (std::size_t i = 0; i < take.count; ++i) out[i] = bell.process(brass[i]);
    timpani(out, n, 0.39, 45, 0.12);
    timpani(out, n, 1.2, 45, 0.15);
    // A cymbal washing over the held chord.
    Biquad shimmer = highPass(5000), top = lowPass(12000);
    for (std::size_t i = sampleAt(1.2); i < take.count; ++i) {
        const double t = timeOf(i) - 1.2;
        out[i] += 0.12 * top.process(shimmer.process(n.white())) * hit(t, 0.004, 2.2);
    }
    addReverb(out, 0.8, 0.82, 0.45, 0.22);
    fadeEnds(out, 0.0005, 0.5);
    return out;
}

Signal officeAmbience(Take& take) {
    Noise& n = take.noise;
    const std::size_t count = take.count;
    Signal out(count, 0.0);
    // Every periodic part makes whole cycles in the loop: the fan turns 22.5 times a
    // second (its three blades pass 67.5 times), the mains run at 50 Hz, the slow
    // swirls of air repeat a whole number of times; the noise is filtered round the loop.
    auto cyclesOf = [&](double hz) { return static_cast<std::uint64_t>(std::max(1.0, std::round(hz * take.seconds))); };
    const std::uint64_t turn = cyclesOf(22.5), blades = 3 * turn, mains = cyclesOf(50);
    const Signal air = loopNoise(n, count, highPass(100), lowPass(900));
    const Signal rumble = loopNoise(n, count, lowPass(160), lowPass(160));
    const Signal hiss = loopNoise(n, count, highPass(2500), lowPass(6500));
    const double swirlPhase = n.uniform(0, kTwoPi), wobblePhase = n.uniform(0, kTwoPi);
    // The hum: the transformers and the strip lights' ballasts at twice the mains and up.
    const struct {
        std::uint64_t k;
        double gain;
    } hum[] = {{1, 0.12}, {2, 1.0}, {3, 0.2}, {4, 0.35}, {6, 0.12}, {8, 0.05}};
    double humPhase[std::size(hum)];
    for (double& p : humPhase) p = n.uniform(0, kTwoPi);
    for (std::size_t i = 0; i < count; ++i) {
        // The blades chop the air flow a little; the flow itself swells and sinks slowly.
        const double chop = 1 + 0.12 * loopSine(blades, i, count) + 0.05 * loopSine(turn, i, count, wobblePhase);
        const double swirl = 1 + 0.15 * loopSine(2, i, count, swirlPhase) + 0.08 * loopSine(5, i, count);
        double h = 0;
        for (std::size_t j = 0; j < std::size(hum); ++j)
            h += hum[j].gain * loopSine(mains * hum[j].k, i, count, humPhase[j]);
        // The motor: its rotation and blade tones, faint, and a worn bearing's whine.
        const double motor = 0.05 * loopSine(turn, i, count) + 0.04 * loopSine(blades, i, count, 1.0) +
                             0.006 * loopSine(cyclesOf(1870), i, count) * (1 + loopSine(turn, i, count));
        out[i] = 1.0 * air[i] * chop * swirl + 1.4 * rumble[i] * swirl + 0.15 * hiss[i] * chop + 0.1 * h + motor;
    }
    startOnRisingZero(out);
    return out;
}

}  // namespace qm::sound
