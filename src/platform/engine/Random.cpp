/*
 * Turns one 64-bit seed into four state words and draws numbers from them. Both range methods take
 * their bits from next(), so the order and number of draws decide every later result.
 */
#include "platform/engine/Random.h"

namespace qm {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
__extension__ typedef unsigned __int128 Wide;
// k must lie between 1 and 63, since a shift by 64 is undefined.
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::reseed(std::uint64_t seed) {
    for (auto& s : s_) s = splitmix64(seed);
}

void Random::setState(const State& state) {
    if (state == State{}) return;
    for (std::size_t i = 0; i < state.size(); ++i) s_[i] = state[i];
}

std::uint64_t Random::next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    // Taken before s_[1] changes below; the order of these steps fixes the sequence a seed gives.
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Random::rangeInt(int a, int b) {
    // An empty range returns without a draw, so the state does not advance.
    if (b <= a) return a;
    // Widened first, as b - a can overflow an int.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift: maps 64 random bits onto [0, span) without a division.
    const auto scaled = static_cast<std::uint64_t>((static_cast<Wide>(next()) * span) >> 64);
    return static_cast<int>(a + static_cast<std::int64_t>(scaled));
}

float Random::rangeFloat(float a, float b) {
    // 53 random bits over 2^53 - 1 steps, so 0 and 1 are both reachable.
    const double unit = static_cast<double>(next() >> 11) / 9007199254740991.0;
    return static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * unit);
}

}  // namespace qm
