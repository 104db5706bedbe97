// The one seedable random generator of a run (xoshiro256**, seeded through splitmix64)
// with our own mapping onto ranges, so a seed replays a night identically everywhere.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

class Random {
public:
    // The generator's whole state: what a replay keeps to go on exactly where a night began.
    using State = std::array<std::uint64_t, 4>;

    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    State state() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    // An all-zero state would give zeros for ever; it is never set (the state stays as it was).
    void setState(const State& state);

    std::uint64_t next();

    // An integer from the half-open range [a, b); a when the range is empty.
    int rangeInt(int a, int b);
    // A real from the closed range [a, b]; both ends can come out.
    float rangeFloat(float a, float b);

private:
    std::uint64_t s_[4];
};

}  // namespace qm
