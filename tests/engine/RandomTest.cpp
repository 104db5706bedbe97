// The run's random generator: a seed replays a night exactly, on every machine, and the
// mappings onto ranges keep to their bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/engine/Random.h"

namespace qm {
namespace {

TEST(Random, theSameSeedGivesTheSameSequenceAndReseedingReplaysIt) {
    Random a(1234);
    Random b(1234);
    Random other(1235);
    std::vector<std::uint64_t> first;
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.next();
        EXPECT_EQ(x, b.next());
        // The comparison counts as 0 or 1. Seed 1235 is the direct neighbour of 1234, so this also
        // shows that close seeds do not give similar sequences.
        differences += x != other.next();
        first.push_back(x);
    }
    EXPECT_GT(differences, 95);

    // `a` has already drawn 100 numbers, so reseeding has to replace its whole state for the
    // replay to match.
    a.reseed(1234);
    for (std::uint64_t x : first) EXPECT_EQ(a.next(), x);
}

TEST(Random, aStateTakenMidwayGoesOnExactlyAndAllZerosIsNeverTaken) {
    Random a(99);
    for (int i = 0; i < 10; ++i) a.next();
    Random b(7);
    // `b` was seeded differently, so it can agree with `a` only if the state carries everything
    // that determines the sequence.
    b.setState(a.state());
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());

    const Random::State before = b.state();
    // All zeros is a fixed point of xoshiro: from there it would give zeros for ever. setState
    // must therefore ignore it and keep the state it had.
    b.setState(Random::State{});
    EXPECT_EQ(b.state(), before);
    EXPECT_NE(b.next(), 0u);
}

// Pinned values: xoshiro256** seeded through splitmix64, worked out apart from the
// engine. A change here changes every recorded night's replay.
TEST(Random, aSeedGivesTheSameNumbersOnEveryMachine) {
    Random bits(42);
    for (std::uint64_t expected :
         {0x15780b2e0c2ec716ull, 0x6104d9866d113a7eull, 0xae17533239e499a1ull, 0xecb8ad4703b360a1ull}) {
        EXPECT_EQ(bits.next(), expected);
    }
    Random dice(20240613);
    std::vector<int> rolls;
    // The upper bound is excluded, so the rolls run from 0 to 5.
    for (int i = 0; i < 12; ++i) rolls.push_back(dice.rangeInt(0, 6));
    EXPECT_EQ(rolls, (std::vector<int>{0, 3, 3, 4, 0, 4, 3, 2, 5, 2, 4, 2}));
    Random reals(7);
    for (float expected : {17.00576400756836f, 12.787511825561523f, 18.39627456665039f}) {
        EXPECT_EQ(reals.rangeFloat(10, 20), expected);
    }
}

TEST(Random, rangeIntStaysInsideItsHalfOpenRangeAndReachesEveryValue) {
    const struct {
        // The last two pairs touch the limits of int, where careless arithmetic on the bounds
        // would overflow; {7, 8} has a single possible value.
        int a, b;
    } cases[] = {{0, 2}, {0, 6}, {-3, 4}, {7, 8}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random random(99);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int x = random.rangeInt(c.a, c.b);
            ASSERT_GE(x, c.a);
            ASSERT_LT(x, c.b);
            seen.insert(x);
        }
        // The set must hold as many values as the range is wide: {-3, 4} gives 4 - (-3) = 7, that
        // is -3 to 3. With 2000 draws for so few values, a missing one points to the mapping and
        // not to chance.
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(static_cast<long long>(c.b) - c.a));
    }
}

TEST(Random, rangeIntCoversTheWholeIntRange) {
    Random random(5);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so the mapping has to compute
        // it in a wider or unsigned type.
        const int x = random.rangeInt(INT_MIN, INT_MAX);
        ASSERT_LT(x, INT_MAX);
        negative |= x < 0;
        positive |= x > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, rangeIntOfAnEmptyRangeGivesItsStart) {
    Random random(3);
    // Equal and reversed bounds both count as empty, and the result is the first argument even
    // when the second is smaller.
    const struct { int a, b; } cases[] = {{5, 5}, {5, 2}, {0, INT_MIN}, {INT_MAX, INT_MAX}};
    for (const auto& c : cases) EXPECT_EQ(random.rangeInt(c.a, c.b), c.a) << c.a << ", " << c.b;
}

TEST(Random, rangeFloatStaysInsideItsClosedRange) {
    // Near 100 floats are about 0.0000076 apart, so the fourth range holds little more than a
    // dozen of them and a result rounded past its end would show. {3, 3} must give exactly 3.
    const struct { float a, b; } cases[] = {{0, 1}, {-5, 5}, {0.5f, 2}, {100, 100.0001f}, {3, 3}};
    Random random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "[" << c.a << ", " << c.b << "]");
        // Each starts at the opposite end, so the first draw already pulls both in.
        float low = c.b, high = c.a;
        for (int i = 0; i < 5000; ++i) {
            const float x = random.rangeFloat(c.a, c.b);
            ASSERT_GE(x, c.a);
            ASSERT_LE(x, c.b);
            low = std::min(low, x);
            high = std::max(high, x);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LE(low, c.a + (c.b - c.a) * 0.01f);
        // The margin is one percent of the width: for [-5, 5] the largest draw must reach 4.9 and
        // the smallest -4.9.
        EXPECT_GE(high, c.b - (c.b - c.a) * 0.01f);
    }
}

}  // namespace
}  // namespace qm
