/*
 * Makes, shapes and measures sound as double samples at the fixed rate kRate. Noise, filters,
 * ringing modes, oscillators, delay and reverb keep their state between calls, so a stream needs
 * one call per sample, in time order. Envelopes and shapers hold no state and can be asked in any
 * order. The helpers near the end work on a whole signal in place; level() joins them, measuring
 * with loudnessOf and peakOf, choosing one gain and passing the result to limit().
 */
#include "sound/Dsp.h"

#include <algorithm>
#include <cmath>

namespace qm::sound {

namespace {
constexpr double kMinus60dB = 6.907755278982137;  // ln(1000)

// Smooths a unit-phase waveform's jump over one sample either side of the wrap. With t the phase
// and dt the step per sample, it rises from 0 to 1 before the wrap, then from -1 back to 0 after
// it. A saw at t = 0 thus gives -1 - (-1) = 0, the middle of its jump.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double raisedCosine(double x) { return 0.5 - 0.5 * std::cos(kPi * clamp01(x)); }
}  // namespace

// Rounds to the nearest sample, so 0.0015 s (66.15 samples) gives 66. The time must not be
// negative, since the result is unsigned.
std::size_t samplesFor(double seconds) { return static_cast<std::size_t>(std::llround(seconds * kRate)); }

double Noise::gauss() {
    // Four flat draws: close enough to a bell for textures, and cheap.
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += white();
    // A flat draw in [-1, 1] has variance 1/3 and four of them 4/3, which the factor brings to 1.
    // The result can never pass about 3.46 either way.
    return sum * 0.8660254037844386;  // sqrt(3/4): unit variance
}

// Works out the coefficients but leaves the filter's memory alone, so a sweep can retune it
// between samples without restarting the sound. Only Peak and the two shelves use gainDb.
void Biquad::set(Kind kind, double freq, double q, double gainDb) {
    // Keeps the corner between 10 Hz and 19845 Hz, short of Nyquist, where sin(w) and with it
    // alpha would shrink to nothing.
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    q = std::max(q, 0.05);
    const double w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    // Divided by 40, not 20, because A is the square root of the gain: a Peak multiplies by A in
    // b0 and divides by A in a0, so its centre reaches A * A.
    const double A = std::pow(10.0, gainDb / 40);
    const double sq = 2 * std::sqrt(A) * alpha;
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (kind) {
    case Kind::LowPass: b0 = b2 = (1 - c) / 2, b1 = 1 - c, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
    case Kind::HighPass: b0 = b2 = (1 + c) / 2, b1 = -(1 + c), a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
    case Kind::BandPass: b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
    case Kind::Notch: b0 = b2 = 1, b1 = -2 * c, a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha; break;
    case Kind::Peak:
        b0 = 1 + alpha * A, b1 = -2 * c, b2 = 1 - alpha * A;
        a0 = 1 + alpha / A, a1 = -2 * c, a2 = 1 - alpha / A;
        break;
    case Kind::LowShelf:
        b0 = A * ((A + 1) - (A - 1) * c + sq), b1 = 2 * A * ((A - 1) - (A + 1) * c);
        b2 = A * ((A + 1) - (A - 1) * c - sq);
        a0 = (A + 1) + (A - 1) * c + sq, a1 = -2 * ((A - 1) + (A + 1) * c), a2 = (A + 1) + (A - 1) * c - sq;
        break;
    case Kind::HighShelf:
        b0 = A * ((A + 1) + (A - 1) * c + sq), b1 = -2 * A * ((A - 1) + (A + 1) * c);
        b2 = A * ((A + 1) + (A - 1) * c - sq);
        a0 = (A + 1) - (A - 1) * c + sq, a1 = 2 * ((A - 1) - (A + 1) * c), a2 = (A + 1) - (A - 1) * c - sq;
        break;
    }
    // Dividing by a0 here lets process() do without it.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

// The share of the remaining distance covered per sample; after 1 / (2 pi cutoff) seconds about
// 63% of a step is done.
void OnePole::setCutoff(double cutoff) { a_ = 1 - std::exp(-kTwoPi * std::clamp(cutoff, 0.01, kRate * 0.49) / kRate); }

void Mode::tune(double freq, double decay) {
    const double w = kTwoPi * freq / kRate;
    // The pole radius, chosen so that r to the power decay * kRate is 1/1000, which is -60 dB. The
    // floor on decay avoids a division by zero.
    const double r = std::exp(-kMinus60dB / (std::max(decay, 1e-4) * kRate));
    c1_ = 2 * r * std::cos(w);
    c2_ = r * r;
    // Modes at or above Nyquist stay silent instead of folding down.
    g_ = freq < kRate * 0.48 ? std::sin(w) : 0;
}

// modes_ and gains_ are filled side by side and must stay the same length and order, as process()
// pairs them by index.
ModeBank::ModeBank(double base, std::initializer_list<Partial> partials, double decayScale) {
    for (const auto& p : partials) {
        modes_.emplace_back(base * p.ratio, p.decay * decayScale);
        gains_.push_back(p.gain);
    }
}

double ModeBank::process(double x) {
    double sum = 0;
    for (std::size_t i = 0; i < modes_.size(); ++i) sum += gains_[i] * modes_[i].process(x);
    return sum;
}

// Returns the phase before the step, so phase_ and wrapped_ already describe the next sample when
// the caller looks. wrapped_ has to be read before the floor takes the whole cycles off. A
// negative frequency runs forward like a positive one.
double Osc::advance(double freq) {
    dt_ = std::abs(freq) / kRate;
    const double now = phase_;
    phase_ += dt_;
    wrapped_ = phase_ >= 1;
    phase_ -= std::floor(phase_);
    return now;
}

double Osc::sine(double freq) { return std::sin(kTwoPi * advance(freq)); }

double Osc::saw(double freq) {
    const double t = advance(freq);
    return 2 * t - 1 - polyBlep(t, dt_);
}

double Osc::square(double freq, double width) {
    const double t = advance(freq);
    double v = t < width ? 1 : -1;
    v += polyBlep(t, dt_);
    // Shifts the phase so that the falling edge also lies at 0, where polyBlep expects a jump:
    // with width 0.3, t = 0.3 gives u = 1, wrapped to 0.
    double u = t + 1 - width;
    u -= std::floor(u);
    v -= polyBlep(u, dt_);
    return v;
}

double Osc::triangle(double freq) {
    const double t = advance(freq);
    // Runs from 1 down to -1 at half a cycle and back. It has corners but no jumps, so it needs no
    // polyBlep.
    return 4 * std::abs(t - 0.5) - 1;
}

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

// The two edges must differ, as their distance is the divisor. With from above to, the curve falls
// instead of rising.
double smoothstep(double from, double to, double x) {
    const double t = clamp01((x - from) / (to - from));
    return t * t * (3 - 2 * t);
}

double gate(double t, double start, double end, double fadeIn, double fadeOut) {
    if (t < start || t > end) return 0;
    const double in = fadeIn > 0 ? raisedCosine((t - start) / fadeIn) : 1;
    // The fades multiply, so in a span shorter than both together they overlap and the gate never
    // fully opens.
    const double out = fadeOut > 0 ? raisedCosine((end - t) / fadeOut) : 1;
    return in * out;
}

// The decay is timed from the end of the attack: the value is 0.001 at attack + decay. An attack
// of 0 starts at full height, as its division is never reached; decay must be above 0.
double hit(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-kMinus60dB * (t - attack) / decay);
}

// Points must be given in rising time. Two at the same time make a step: the earlier value holds
// at that very instant, the later one just after.
double Line::at(double t) const {
    if (points_.empty()) return 0;
    if (t <= points_.front().first) return points_.front().second;
    for (std::size_t i = 1; i < points_.size(); ++i) {
        if (t <= points_[i].first) {
            const auto& [t0, v0] = points_[i - 1];
            const auto& [t1, v1] = points_[i];
            return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
        }
    }
    return points_.back().second;
}

// The four spare slots leave room for the clamp in read(), so the full maxSeconds stays readable.
Delay::Delay(double maxSeconds) : buffer_(samplesFor(maxSeconds) + 4, 0.0) {}

void Delay::write(double x) {
    buffer_[at_] = x;
    at_ = (at_ + 1) % buffer_.size();
}

double Delay::read(double delaySamples) const {
    const double n = static_cast<double>(buffer_.size());
    delaySamples = std::clamp(delaySamples, 0.0, n - 3);
    // at_ is the next slot to write, so a delay of 0 reads the newest sample. With at_ = 10 and a
    // delay of 2.25, pos is 6.75: a quarter of slot 6 and three quarters of slot 7.
    double pos = static_cast<double>(at_) - 1 - delaySamples;
    while (pos < 0) pos += n;
    const auto i = static_cast<std::size_t>(pos);
    const double frac = pos - static_cast<double>(i);
    const double a = buffer_[i % buffer_.size()], b = buffer_[(i + 1) % buffer_.size()];
    return a + (b - a) * frac;
}

// The lengths are in samples and all different, so the echoes do not pile up on one beat. The
// all-passes shrink only with the root of size. The minimum lengths keep the modulo in process()
// from dividing by zero.
Reverb::Reverb(double size, double feedback, double damping) : feedback_(feedback), damping_(damping) {
    for (int length : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) {
        combs_.push_back({Signal(std::max<std::size_t>(8, static_cast<std::size_t>(length * size))), 0, 0});
    }
    for (int length : {556, 441, 341, 225}) {
        allPasses_.push_back({Signal(std::max<std::size_t>(4, static_cast<std::size_t>(length * std::sqrt(size)))), 0});
    }
}

double Reverb::process(double x) {
    const double in = x * 0.12;
    double sum = 0;
    for (auto& c : combs_) {
        const double out = c.line[c.at];
        // A low-pass inside the loop: each trip round loses more highs, and the more so as damping
        // nears 1. Feedback must stay below 1 for the tail to die away.
        c.store = out * (1 - damping_) + c.store * damping_;
        c.line[c.at] = in + c.store * feedback_;
        c.at = (c.at + 1) % c.line.size();
        sum += out;
    }
    for (auto& a : allPasses_) {
        const double buffered = a.line[a.at];
        a.line[a.at] = sum + buffered * 0.5;
        a.at = (a.at + 1) % a.line.size();
        sum = buffered - sum;
    }
    return sum;
}

double softClip(double x) { return std::tanh(x); }
double hardClip(double x, double limit) { return std::clamp(x, -limit, limit); }

double fold(double x) {
    // Reflect into [-1, 1] as a folder would, however far out it goes.
    double y = std::fmod(x + 1, 4.0);
    // fmod keeps the sign of its input, so negatives are moved into [0, 4) first. An input of 1.3
    // folds to 0.7, and -1.5 to -0.5.
    if (y < 0) y += 4;
    return y < 2 ? y - 1 : 3 - y;
}

double crush(double x, int bits) {
    const double levels = std::ldexp(1.0, bits - 1);
    return std::round(x * levels) / levels;
}

// Subtracting tanh(bias) keeps silence at 0. The two sides saturate unequally: with a bias of 0.3,
// at about 0.71 and -1.29.
double asymmetric(double x, double bias) { return std::tanh(x + bias) - std::tanh(bias); }

double SampleHold::process(double x, double every) {
    count_ += 1;
    if (count_ >= every) {
        held_ = x;
        // Keeps the remainder, so fractional steps come out right on average: every = 2.4 takes
        // samples 3, 2, 3, 2 apart. The huge starting count makes the first call take its sample,
        // and the next line then clears it.
        count_ -= every;
        if (count_ >= every) count_ = 0;
    }
    return held_;
}

void mixInto(Signal& into, const Signal& from, std::size_t offset, double gain) {
    for (std::size_t i = 0; i < from.size() && offset + i < into.size(); ++i) into[offset + i] += gain * from[i];
}

void fadeEnds(Signal& s, double inSeconds, double outSeconds) {
    const std::size_t n = s.size();
    // A fade longer than the signal is cut to its length; a fade of 0 skips its loop, and so the
    // division.
    const std::size_t in = std::min(n, samplesFor(inSeconds)), out = std::min(n, samplesFor(outSeconds));
    for (std::size_t i = 0; i < in; ++i) s[i] *= raisedCosine(static_cast<double>(i) / static_cast<double>(in));
    for (std::size_t i = 0; i < out; ++i) {
        s[n - 1 - i] *= raisedCosine(static_cast<double>(i) / static_cast<double>(out));
    }
}

void removeDc(Signal& s) {
    Biquad hp = highPass(18, 0.6);
    for (double& x : s) x = hp.process(x);
}

double peakOf(const Signal& s) {
    double p = 0;
    for (double x : s) p = std::max(p, std::abs(x));
    return p;
}

double rmsOf(const Signal& s) {
    if (s.empty()) return 0;
    double sum = 0;
    for (double x : s) sum += x * x;
    return std::sqrt(sum / static_cast<double>(s.size()));
}

double loudnessOf(const Signal& s) {
    if (s.empty()) return 0;
    // Weighted roughly as the ear weighs it: the lows count less, the presence band more.
    Biquad shelf(Biquad::Kind::HighShelf, 1681, 0.707, 4), cut = highPass(38, 0.5);
    Signal squared(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double y = cut.process(shelf.process(s[i]));
        squared[i] = y * y;
    }
    const std::size_t window = std::min(s.size(), samplesFor(0.4));
    double sum = 0, best = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        sum += squared[i];
        // Keeps the sum over the last 17640 samples only. A shorter signal is measured whole, as
        // one window.
        if (i >= window) sum -= squared[i - window];
        if (i + 1 >= window) best = std::max(best, sum);
    }
    return std::sqrt(std::max(best, 0.0) / static_cast<double>(window));
}

double dbToGain(double db) { return std::pow(10.0, db / 20); }

void limit(Signal& s, double ceiling) {
    const std::size_t ahead = samplesFor(0.0015), n = s.size();
    if (n == 0) return;
    // The gain each sample needs, its minimum over the look-ahead, then a ramp down over
    // the look-ahead (so the gain is down before each peak arrives) and a slow recovery.
    Signal need(n), lowest(n);
    // The largest gain, at most 1, that keeps this sample within the ceiling.
    for (std::size_t i = 0; i < n; ++i) need[i] = std::abs(s[i]) > ceiling ? ceiling / std::abs(s[i]) : 1.0;
    for (std::size_t i = 0; i < n; ++i) {
        double m = 1;
        for (std::size_t j = i; j <= i + ahead && j < n; ++j) m = std::min(m, need[j]);
        lowest[i] = m;
    }
    const double recover = 1 - std::exp(-1.0 / (0.06 * kRate));
    double sum = 0, gain = 1;
    for (std::size_t i = 0; i < n; ++i) {
        sum += lowest[i];
        if (i > ahead) sum -= lowest[i - ahead - 1];
        const double ramp = sum / static_cast<double>(std::min(i, ahead) + 1);
        // lowest[i] is never above need[i], so this minimum is what holds the ceiling. On the way
        // up, the gap to 1 closes by about 63% every 60 ms.
        gain = std::min(std::min(ramp, lowest[i]), gain + (1 - gain) * recover);
        s[i] *= gain;
    }
}

void level(Signal& s, double targetDb, double ceilingDb, double maxLimitingDb) {
    const double loud = loudnessOf(s), top = peakOf(s);
    // Silence has no loudness to scale and is left as it is.
    if (loud <= 0 || top <= 0) return;
    const double ceiling = dbToGain(ceilingDb);
    // Up to the loudness, allowing the peaks to be limited by at most maxLimitingDb.
    const double gain = std::min(dbToGain(targetDb) / loud, ceiling / top * dbToGain(maxLimitingDb));
    for (double& x : s) x *= gain;
    limit(s, ceiling);
}

// The length does not change, so a tail still ringing at the end is cut off; leave room or fade
// afterwards.
void addReverb(Signal& s, double size, double feedback, double damping, double wet, double dry) {
    Reverb reverb(size, feedback, damping);
    for (double& x : s) x = dry * x + wet * reverb.process(x);
}

}  // namespace qm::sound
