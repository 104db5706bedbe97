// The trace's JSON: numbers that read back to the exact value, reals that say they are
// reals, non-finite values as null, and strings that stay valid JSON whatever they hold.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "play/Json.h"
#include "TraceReader.h"

namespace qm::play {
namespace {

// Checks the text that the JSON appenders and JsonWriter put into a caller's string. Each table
// below feeds a parameterized test, which starts from an empty string so that the whole output can
// be compared or read back. The float and string cases also go through the tests' JsonReader, to
// show that a parser accepts the text. The last test drives JsonWriter through nested containers.
class FloatRoundTrip : public ::testing::TestWithParam<float> {};

TEST_P(FloatRoundTrip, readsBackToTheSameBits) {
    const float v = GetParam();
    std::string out;
    appendShortestFloat(out, v);
    const float back = std::strtof(out.c_str(), nullptr);
    // Compares bits because -0.0f == 0.0f is true, so a lost minus sign would pass an ordinary
    // comparison.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << out;
    // And it is a JSON number.
    EXPECT_EQ(test::JsonReader::parse(out).type, test::Json::Type::Number) << out;
}

// 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is 16777216. The nextafter
// entry is the float just below 100 and must not be shortened to 100.
INSTANTIATE_TEST_SUITE_P(Values, FloatRoundTrip,
                         ::testing::Values(100.0f, 99.98333f, 0.1f, 1e-5f, 99.737755f, 16777217.0f,
                                           std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                                           std::numeric_limits<float>::denorm_min(), -0.0f, 0.0f,
                                           std::nextafter(100.0f, 0.0f)));

TEST(RunnerJson, floatsUseTheShortestTextNotTheDoubleOne) {
    std::string out;
    appendShortestFloat(out, 0.1f);
    EXPECT_EQ(out, "0.1");  // not 0.10000000149011612
}

struct RealCase {
    float value;
    const char* json;
};

class StoreReal : public ::testing::TestWithParam<RealCase> {};

TEST_P(StoreReal, alwaysHasAFractionPartAndNonFiniteIsNull) {
    std::string out;
    appendReal(out, GetParam().value);
    EXPECT_EQ(out, GetParam().json);
}

// A whole value gains .0, placed before any exponent: 1e20f becomes 1.0e+20, while 1.5e-7f already
// has a fraction and gains nothing. JSON has no NaN or infinity, hence null.
INSTANTIATE_TEST_SUITE_P(Values, StoreReal,
                         ::testing::Values(RealCase{5.0f, "5.0"}, RealCase{0.5f, "0.5"}, RealCase{-3.0f, "-3.0"},
                                           RealCase{-0.0f, "-0.0"}, RealCase{1e20f, "1.0e+20"},
                                           RealCase{1.5e-7f, "1.5e-07"},
                                           RealCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                                           RealCase{std::numeric_limits<float>::infinity(), "null"},
                                           RealCase{-std::numeric_limits<float>::infinity(), "null"}));

// The input is a std::string, not a C string, so that it can carry a zero byte.
struct StringCase {
    std::string in;
    std::string json;
};

class JsonStringCase : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonStringCase, escapesWhatJsonNeedsAndReplacesBadUtf8) {
    std::string out;
    appendJsonString(out, GetParam().in);
    EXPECT_EQ(out, GetParam().json);
    EXPECT_NO_THROW(test::JsonReader::parse(out));
}

// Bad UTF-8 gives one U+FFFD (EF BF BD) per byte here, not one per broken sequence: the cut-off E2
// 82 gives two, the surrogate ED A0 80 three. The explicit length 4 carries the string past its
// zero byte to 0x1f.
INSTANTIATE_TEST_SUITE_P(Values, JsonStringCase,
                         ::testing::Values(StringCase{"plain", "\"plain\""}, StringCase{"a\"b\\c", "\"a\\\"b\\\\c\""},
                                           StringCase{"line\nnext\ttab", "\"line\\nnext\\ttab\""},
                                           StringCase{std::string("a\0b\x1f", 4), "\"a\\u0000b\\u001f\""},
                                           StringCase{"Español 中文 हिन्दी", "\"Español 中文 हिन्दी\""},
                                           StringCase{"\xff", "\"\xEF\xBF\xBD\""},                    // never valid
                                           StringCase{"x\xe2\x82", "\"x\xEF\xBF\xBD\xEF\xBF\xBD\""},  // cut short
                                           StringCase{"\xc0\xaf", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},    // overlong '/'
                                           StringCase{"\xed\xa0\x80",
                                                      "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},    // a surrogate
                                           StringCase{"\xf0\x9f\xa6\x86", "\"\xf0\x9f\xa6\x86\""}));  // a four-byte one

// Covers the places where a comma is easily lost or doubled: after a nested value closes, beside
// empty containers, and before a first member, which takes none.
TEST(RunnerJson, writerSeparatesMembersAndElementsAtEveryDepth) {
    std::string out;
    JsonWriter w(out);
    w.beginObject();
    w.key("a").beginArray().integer(1).beginObject().key("b").null().endObject().beginArray().endArray().endArray();
    w.key("c").boolean(true);
    w.key("d").beginObject().endObject();
    w.key("e").number(0.25);
    w.endObject();
    EXPECT_EQ(out, R"({"a":[1,{"b":null},[]],"c":true,"d":{},"e":0.25})");
}

}  // namespace
}  // namespace qm::play
