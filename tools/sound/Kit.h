// Building blocks shared by several of the game's sounds: strikes that excite ringing
// modes, a metal crash, a voice (a rasping pulse source through moving formants), the
// broken loudspeaker the birds' cries come through, and the pieces seamless loops are made of.
#pragma once

#include <array>
#include <vector>

#include "sound/Dsp.h"

namespace qm::sound {

// One design's working set: its length and its own seeded randomness.
struct Take {
    Take(double seconds, std::uint64_t seed) : seconds(seconds), count(samplesFor(seconds)), noise(seed) {}
    double seconds;
    std::size_t count;
    Noise noise;
    Signal blank() const { return Signal(count, 0.0); }
};

// Adds a strike to an excitation signal: a unit click followed by a short, decaying
// scuff of noise (`grit` long); a ModeBank turns it into the ring of what was struck.
void strike(Signal& excitation, Noise& noise, double at, double gain, double grit = 0.0015);
// Runs an excitation through a bank of modes and adds the result into `into`.
void ringInto(Signal& into, const Signal& excitation, ModeBank bank, double gain = 1);

// A heavy metal crash at `at`: an impact boom, a burst of clatter and the long,
// beating ring of torn sheet metal. `base` sets the size (lower is bigger).
void metalCrash(Signal& into, Noise& noise, double at, double base, double gain);
// Glass shattering: many short bright pings scattered over `spread` seconds.
void glassShatter(Signal& into, Noise& noise, double at, double spread, double gain);

struct Formant {
    double freq;
    double bandwidth;
    double gain;
};
using Vowel = std::array<Formant, 4>;
Vowel mixVowels(const Vowel& a, const Vowel& b, double x);
Vowel scaleVowel(const Vowel& v, double factor);

// The vowels the animatronics' voice boxes try to make (formants of an adult tract).
extern const Vowel kVowelA, kVowelE, kVowelI, kVowelO, kVowelU, kVowelAe;

// Parallel band-passes, retuned as the formants move.
class FormantBank {
public:
    void tune(const Vowel& vowel);
    double process(double x);

private:
    std::array<Biquad, 4> filters_;
    std::array<double, 4> gains_{};
};

// A voiced source: a band-limited pulse at f0 with period-to-period jitter and shimmer,
// a rasp (every other period weaker: the subharmonic of a rough throat) and breath.
class Glottis {
public:
    Glottis(Noise& noise, double jitter, double shimmer) : noise_(noise), jitter_(jitter), shimmer_(shimmer) {}
    double process(double f0, double rasp, double breath);

private:
    Noise& noise_;
    Osc osc_;
    double jitter_, shimmer_;
    double scale_ = 1, gain_ = 1;
    bool odd_ = false;
};

// A cheap cone with a torn surround in a plastic head: band-limited, overdriven,
// few bits, rattling when pushed, cutting out now and then, crackling.
class BrokenSpeaker {
public:
    BrokenSpeaker(Noise& noise, double drive, int bits, double dropoutsPerSecond);
    double process(double x);

private:
    Noise& noise_;
    double drive_;
    int bits_;
    double dropoutChance_;
    Biquad hp1_ = highPass(420), hp2_ = highPass(420), lp1_ = lowPass(3300), lp2_ = lowPass(3300);
    Biquad cone_ = peak(1900, 2, 7);
    Biquad rattle_ = bandPass(3600, 3);
    SampleHold hold_;
    OnePole dropGain_{300};
    std::size_t dropLeft_ = 0;
};

// A small geared servo: the motor's whine at `freq` with its gear-mesh overtones and
// brush noise. `grind` adds the rough rasp of worn teeth.
class Servo {
public:
    explicit Servo(Noise& noise) : noise_(noise) {}
    double process(double freq, double grind);

private:
    Noise& noise_;
    Osc motor_, mesh_;
    Biquad whine_ = bandPass(1500, 2.5), teeth_ = bandPass(3200, 4), brush_ = bandPass(6000, 1.2);
    OnePole roughness_{40};
};

// Loops: everything a loop is made of repeats a whole number of times in its length.
// sin(2π · cycles · i / n) computed on whole numbers, so the last sample of a loop meets
// the first exactly however long the loop is.
double loopSine(std::uint64_t cycles, std::size_t i, std::size_t n, double phase = 0);
// Filtered noise that repeats exactly every n samples.
Signal loopNoise(Noise& noise, std::size_t n, Biquad a, Biquad b);
// Turns a loop so it starts on its smallest upward zero crossing: it stays the same loop,
// and its ends meet at zero.
void startOnRisingZero(Signal& loop);

}  // namespace qm::sound
