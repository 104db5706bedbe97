// The runner's own number formatter and parser, which every build shares: the shortest
// text laid out as std::to_chars lays it out, and decimal reading that takes and refuses
// what std::from_chars takes and refuses. Checked against the standard library itself
// over wide sweeps of values, so a trace reads the same from every build.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "play/Numbers.h"

namespace qm::play {
namespace {

template <class T>
std::string shortest(T v) {
    std::string out;
    appendShortest(out, v);
    return out;
}

template <class T>
std::string standard(T v) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : "(none)";
}

struct Layout {
    double value;
    const char* text;
};

class ShortestDouble : public ::testing::TestWithParam<Layout> {};

TEST_P(ShortestDouble, isLaidOutPlainOrWithAnExponentWhicheverIsShorter) {
    EXPECT_EQ(shortest(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, ShortestDouble,
                         ::testing::Values(Layout{0, "0"}, Layout{-0.0, "-0"}, Layout{100, "100"}, Layout{0.1, "0.1"},
                                           Layout{0.001, "0.001"},  // a tie: plain
                                           Layout{0.0001, "1e-04"}, Layout{1e15, "1e+15"}, Layout{123456, "123456"},
                                           Layout{123456789012345680.0, "123456789012345680"},
                                           Layout{1.0 / 60, "0.016666666666666666"}, Layout{3424, "3424"},
                                           Layout{1e100, "1e+100"}, Layout{-2.5e-300, "-2.5e-300"},
                                           Layout{std::numeric_limits<double>::denorm_min(), "5e-324"},
                                           Layout{std::numeric_limits<double>::max(), "1.7976931348623157e+308"}));

TEST(RunnerNumbers, floatsTakeTheirOwnShortestText) {
    EXPECT_EQ(shortest(0.1f), "0.1");
    EXPECT_EQ(shortest(99.81786f), "99.81786");
    EXPECT_EQ(shortest(1e20f), "1e+20");
    EXPECT_EQ(shortest(1.5e-7f), "1.5e-07");
    EXPECT_EQ(shortest(16777217.0f), "16777216");
    EXPECT_EQ(shortest(std::numeric_limits<float>::denorm_min()), "1e-45");
    EXPECT_EQ(shortest(std::numeric_limits<float>::max()), "3.4028235e+38");
    EXPECT_EQ(shortest(std::numeric_limits<float>::quiet_NaN()), "nan");
    EXPECT_EQ(shortest(-std::numeric_limits<float>::infinity()), "-inf");
}

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

TEST(RunnerNumbers, everyFloatOfASweepIsWrittenAsTheStandardLibraryWritesItAndReadsBack) {
    // A prime step visits every exponent and many mantissas of each, both signs.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
        const float v = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(v)) continue;
        const std::string text = shortest(v);
        ASSERT_EQ(text, standard(v)) << "bits " << bits;
        const auto back = parseFloat(text);
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(v)) << text;
    }
}

TEST(RunnerNumbers, doublesAsATraceHasThemAndAtRandomAreWrittenAsTheStandardLibraryWritesThem) {
    std::vector<double> values;
    // The runner's clock, frame by frame at the common rates, over a whole game.
    for (const double dt : {1.0 / 60, 1.0 / 30, 0.05, 0.1}) {
        for (int k = 0; k * dt <= 3500; k += 7) values.push_back(k * dt);
    }
    std::mt19937_64 bits(20260101);
    for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<double>(bits()));
    for (const double v : values) {
        if (!std::isfinite(v)) continue;
        const std::string text = shortest(v);
        ASSERT_EQ(text, standard(v)) << std::bit_cast<std::uint64_t>(v);
        const auto back = parseDouble(text);
        ASSERT_TRUE(back) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v)) << text;
    }
}

class ReadLikeTheStandardLibrary : public ::testing::TestWithParam<const char*> {};

template <class T>
void expectReadAsTheStandardLibraryReads(const std::string& text, const std::optional<T>& ours) {
    T theirs{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), theirs);
    const bool taken = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    ASSERT_EQ(ours.has_value(), taken) << '"' << text << '"';
    if (!taken) return;
    if (std::isnan(theirs)) {
        EXPECT_TRUE(std::isnan(*ours)) << text;
    } else {
        EXPECT_EQ(*ours, theirs) << text;
        EXPECT_EQ(std::signbit(*ours), std::signbit(theirs)) << text;
    }
}

TEST_P(ReadLikeTheStandardLibrary, takesAndRefusesTheSameTexts) {
    const std::string text = GetParam();
    expectReadAsTheStandardLibraryReads(text, parseFloat(text));
    expectReadAsTheStandardLibraryReads(text, parseDouble(text));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLikeTheStandardLibrary,
    ::testing::Values("0", "-0", "12", "0.5", ".5", "5.", "1e3", "1E3", "1e+3", "1e-3", "00012", "1.e5", "", "-", ".",
                      "e5", "1e", "1e+", "+1", " 1", "1 ", "0x10", "1,5", "1_000", "nan", "NaN", "inf", "-inf",
                      "Infinity", "nan(7)", "infx",
                      // Beyond a float's range, or below it, both ways, and within it as a denormal.
                      "1e50", "-1e50", "3.4028236e38", "3.4028235e38", "1e-46", "1e-45", "1e-40", "0e-999", "0.000e400",
                      // The same for a double.
                      "1e400", "1e-400", "1e-320", "2.2250738585072011e-308", "4.9406564584124654e-324",
                      // Many digits: correctly rounded.
                      "0.1000000000000000055511151231257827021181583404541015625", "9007199254740993",
                      "1.00000005960464477539062500000000000000000001"));

#endif

}  // namespace
}  // namespace qm::play
