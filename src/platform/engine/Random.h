// The one seedable random generator of a run (xoshiro256**, seeded through splitmix64)
// with our own mapping onto ranges, so a seed replays a night identically everywhere.
#pragma once

#include <cstdint>

namespace qm {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    std::uint64_t next();

    // An integer from the half-open range [a, b); a when the range is empty.
    int rangeInt(int a, int b);
    // A real from the closed range [a, b]; both ends can come out.
    float rangeFloat(float a, float b);

private:
    std::uint64_t s_[4];
};

}  // namespace qm
