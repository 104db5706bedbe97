// The small synthesis kit the sound generator builds every effect from: seeded noise,
// oscillators, biquads, resonant modes, envelopes, delays, a plate-ish reverb, shapers,
// and the level tools that bring each effect to its loudness under the peak ceiling.
// Everything is plain double-precision C++ and deterministic from a seed.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace qm::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

using Signal = std::vector<double>;

std::size_t samplesFor(double seconds);
inline double timeOf(std::size_t i) { return static_cast<double>(i) / kRate; }
// The frequency of a MIDI note number (69 is the A at 440 Hz).
inline double midiHz(double note) { return 440 * std::pow(2.0, (note - 69) / 12); }
inline std::size_t sampleAt(double seconds) {
    return seconds <= 0 ? 0 : static_cast<std::size_t>(seconds * kRate + 0.5);
}

// Seeded randomness through the game's own generator (never the std distributions).
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}
    double white() { return random_.rangeFloat(-1, 1); }  // flat in [-1, 1]
    double uniform(double a, double b) { return a + (b - a) * random_.rangeFloat(0, 1); }
    double gauss();                                            // roughly normal, unit variance
    int pick(int a, int b) { return random_.rangeInt(a, b); }  // [a, b)
    bool chance(double p) { return random_.rangeFloat(0, 1) < p; }

private:
    qm::Random random_;
};

// RBJ biquads, transposed direct form II.
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak, LowShelf, HighShelf, Notch };
    Biquad() = default;
    Biquad(Kind kind, double freq, double q, double gainDb = 0) { set(kind, freq, q, gainDb); }
    void set(Kind kind, double freq, double q, double gainDb = 0);
    double process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void reset() { z1_ = z2_ = 0; }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

inline Biquad lowPass(double f, double q = 0.707) { return {Biquad::Kind::LowPass, f, q}; }
inline Biquad highPass(double f, double q = 0.707) { return {Biquad::Kind::HighPass, f, q}; }
inline Biquad bandPass(double f, double q) { return {Biquad::Kind::BandPass, f, q}; }
inline Biquad peak(double f, double q, double db) { return {Biquad::Kind::Peak, f, q, db}; }

// One-pole smoother / low-pass.
class OnePole {
public:
    explicit OnePole(double cutoff = 1000) { setCutoff(cutoff); }
    void setCutoff(double cutoff);
    double process(double x) { return y_ += a_ * (x - y_); }
    double value() const { return y_; }
    void reset(double y = 0) { y_ = y; }

private:
    double a_ = 1, y_ = 0;
};

// A single ringing mode: an impulse of 1 rings as a sine of amplitude 1 that falls by
// 60 dB over `decay` seconds. Banks of these make bells, metal and wood.
class Mode {
public:
    Mode(double freq, double decay) { tune(freq, decay); }
    void tune(double freq, double decay);
    double process(double x) {
        const double y = c1_ * y1_ - c2_ * y2_ + g_ * x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double c1_ = 0, c2_ = 0, g_ = 0, y1_ = 0, y2_ = 0;
};

struct Partial {
    double ratio;  // of the bank's base frequency
    double decay;  // seconds to -60 dB
    double gain;
};

class ModeBank {
public:
    ModeBank(double base, std::initializer_list<Partial> partials, double decayScale = 1);
    double process(double x);

private:
    std::vector<Mode> modes_;
    std::vector<double> gains_;
};

// Band-limited oscillators on a running phase (polyBLEP edges).
class Osc {
public:
    explicit Osc(double phase = 0) : phase_(phase) {}
    double sine(double freq);
    double saw(double freq);
    double square(double freq, double width = 0.5);
    double triangle(double freq);
    double phase() const { return phase_; }
    // True once per cycle, on the sample where the phase wrapped.
    bool wrapped() const { return wrapped_; }

private:
    double advance(double freq);
    double phase_ = 0;
    double dt_ = 0;
    bool wrapped_ = false;
};

// Envelopes.
double clamp01(double x);
double smoothstep(double from, double to, double x);
// 0 outside [start, end], raised-cosine fades inside.
double gate(double t, double start, double end, double fadeIn, double fadeOut);
// A hit: linear attack then an exponential fall of 60 dB over `decay`.
double hit(double t, double attack, double decay);
// Straight lines between (time, value) points, held at both ends.
class Line {
public:
    Line(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
    double at(double t) const;

private:
    std::vector<std::pair<double, double>> points_;
};

// A delay line with a fractional read.
class Delay {
public:
    explicit Delay(double maxSeconds);
    void write(double x);
    double read(double delaySamples) const;

private:
    std::vector<double> buffer_;
    std::size_t at_ = 0;
};

// Parallel damped combs into series all-passes: a small dark room (size near 0.3) to a
// long hall (size near 1).
class Reverb {
public:
    Reverb(double size, double feedback, double damping);
    double process(double x);

private:
    struct Comb {
        std::vector<double> line;
        std::size_t at = 0;
        double store = 0;
    };
    struct AllPass {
        std::vector<double> line;
        std::size_t at = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    double feedback_, damping_;
};

// Shapers.
double softClip(double x);  // tanh
double hardClip(double x, double limit);
double fold(double x);                     // a wavefolder for harsh overtones
double crush(double x, int bits);          // fewer levels
double asymmetric(double x, double bias);  // a tired transistor: even harmonics

// Holds every n-th sample (a cheap sample-rate drop).
class SampleHold {
public:
    double process(double x, double every);

private:
    double held_ = 0, count_ = 1e9;
};

// Whole-signal helpers.
void mixInto(Signal& into, const Signal& from, std::size_t offset, double gain = 1);
void fadeEnds(Signal& s, double inSeconds, double outSeconds);
void removeDc(Signal& s);
double peakOf(const Signal& s);
double rmsOf(const Signal& s);
// Loudness: the RMS of the loudest 400 ms, weighted as the ear hears (lows cut, presence
// lifted).
double loudnessOf(const Signal& s);
// A look-ahead peak limiter: no sample passes `ceiling` afterwards, without clicks.
void limit(Signal& s, double ceiling);
// Brings the loudness to `targetDb` (dBFS, weighted RMS), limiting the peaks by at most
// `maxLimitingDb` to get there, and never past `ceilingDb`.
void level(Signal& s, double targetDb, double ceilingDb, double maxLimitingDb = 0);
double dbToGain(double db);

// Passes a signal through a reverb and mixes wet and dry.
void addReverb(Signal& s, double size, double feedback, double damping, double wet, double dry = 1);

}  // namespace qm::sound
