/*
 * Checks how numbers become text and come back: floats as plain text and as JSON, JSON parsing,
 * and the conversions from JSON to int32 and float, plus one SHA-256 hash. Tables of edge cases
 * drive the parameterised tests, while a random sweep covers float patterns no table would list.
 * The JSON conversions give an empty result for a value they can't take, so the tests look at that
 * before reading the value.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>

#include "engine/data/Format.h"
#include "engine/data/Json.h"
#include "engine/data/Sha256.h"
#include "tests/support/ParamName.h"

namespace engine {
namespace {

// A float and its expected text, shared by the plain and the JSON suites. The text also goes to
// the name generator for the cases.
struct FloatText {
    float value;
    const char* text;
};

// GoogleTest finds this by argument lookup and prints the text in failure messages in place of the
// struct's raw bytes.
void PrintTo(const FloatText& c, std::ostream* os) {
    *os << c.text;
}

class FormatFloatTest : public ::testing::TestWithParam<FloatText> {};

TEST_P(FormatFloatTest, GivesTheShortestText) {
    EXPECT_EQ(FormatFloat(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, FormatFloatTest,
                         ::testing::Values(FloatText{5.0f, "5"}, FloatText{12.5f, "12.5"},
                                           FloatText{0.2f, "0.2"}, FloatText{100.0f, "100"},
                                           FloatText{0.0f, "0"}, FloatText{-1.5f, "-1.5"},
                                           FloatText{1.05f, "1.05"}, FloatText{1e-7f, "1e-07"},
                                           FloatText{3.4e38f, "3.4e+38"}),
                         testsupport::ByField<&FloatText::text>{"As"});

// JSON text differs from FormatFloat for whole numbers: 5 is written "5.0" here and "5" there. And
// 0.2f must give "0.2", not the 0.20000000298023224 it becomes when simply widened to double.
class JsonFloatTextTest : public ::testing::TestWithParam<FloatText> {};

TEST_P(JsonFloatTextTest, IsWrittenShortAsAJsonNumber) {
    EXPECT_EQ(JsonFromFloat(GetParam().value).dump(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, JsonFloatTextTest,
    ::testing::Values(FloatText{0.2f, "0.2"}, FloatText{0.1f, "0.1"}, FloatText{5.0f, "5.0"},
                      FloatText{12.5f, "12.5"}, FloatText{1e-7f, "1e-07"}, FloatText{3.4e38f, "3.4e+38"},
                      FloatText{std::numeric_limits<float>::max(), "3.4028235e+38"},
                      FloatText{std::numeric_limits<float>::denorm_min(), "1e-45"},
                      // Its shortest text, read as a double, rounds to the
                      // neighbouring float: written exactly instead.
                      FloatText{std::bit_cast<float>(0x15ae43fdu), "7.038530691851209e-26"}),
    testsupport::ByField<&FloatText::text>{"As"});

// Sends random bit patterns through writing, parsing and conversion. The fixed seed repeats the
// same patterns on each run.
TEST(JsonFloatTest, EveryFloatPatternReadsBackBitForBit) {
    std::mt19937 bits(20240611u);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits()));
        // JSON has no number for infinity or NaN.
        if (!std::isfinite(value)) continue;
        const auto parsed = ParseJson(DumpJson(JsonFromFloat(value)));
        ASSERT_TRUE(parsed);
        const auto back = JsonToFloat(*parsed);
        ASSERT_TRUE(back);
        // Bits are compared rather than values, so a negative zero that came back positive would
        // fail.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(*back), std::bit_cast<std::uint32_t>(value)) << value;
    }
}

TEST(JsonParseTest, ReportsBadTextWithoutThrowing) {
    const std::string good = R"({"a": [1, 2.5, "x", true, null], "b": {"c": -3}})";
    ASSERT_TRUE(ParseJson(good));
    // Every cut of a good document short of its end is bad JSON.
    for (std::size_t cut = 0; cut + 1 < good.size(); ++cut) {
        EXPECT_FALSE(ParseJson(std::string_view(good).substr(0, cut))) << cut;
    }
    // In order: a leading zero, single quotes, a byte that is never valid UTF-8, a two-byte
    // sequence cut short, a trailing comma, and a second document after the first.
    for (const char* bad : {"{\"a\": 01}", "{'a': 1}", "\xff", "{\"a\": \"\xc3\"}", "[1,]", "{} {}"}) {
        EXPECT_FALSE(ParseJson(bad)) << bad;
    }
}

// When ok is false, value is a filler that is never compared.
struct IntCase {
    const char* json;
    bool ok;
    std::int32_t value;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.json;
}

class JsonToInt32Test : public ::testing::TestWithParam<IntCase> {};

TEST_P(JsonToInt32Test, TakesOnlyIntegersInRange) {
    const auto json = ParseJson(GetParam().json);
    // The text itself must parse, so a refusal below comes from the conversion and not from the
    // parser.
    ASSERT_TRUE(json);
    const auto value = JsonToInt32(*json);
    ASSERT_EQ(value.has_value(), GetParam().ok);
    if (value) {
        EXPECT_EQ(*value, GetParam().value);
    }
}

// Both int32 limits pass and one step beyond each is refused. 18446744073709551615 is the largest
// unsigned 64-bit number; cast to signed it would turn into -1 and seem to fit. "1.0" is refused
// although its value is whole.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonToInt32Test,
    ::testing::Values(IntCase{"7", true, 7}, IntCase{"-5", true, -5}, IntCase{"2147483647", true, 2147483647},
                      IntCase{"-2147483648", true, std::numeric_limits<std::int32_t>::min()},
                      IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0},
                      IntCase{"18446744073709551615", false, 0}, IntCase{"1.0", false, 0},
                      IntCase{"\"7\"", false, 0}, IntCase{"true", false, 0}),
    [](const ::testing::TestParamInfo<IntCase>& c) {
        return (c.param.ok ? "Takes_" : "Refuses_") + testsupport::CaseName(c.param.json);
    });

// 1e39 is a valid double but lies beyond the largest float, about 3.4e38. An integer such as 3 is
// accepted.
TEST(JsonToFloatTest, RefusesWhatNoFloatHolds) {
    EXPECT_FALSE(JsonToFloat(Json("0.5")));
    EXPECT_FALSE(JsonToFloat(Json(nullptr)));
    EXPECT_FALSE(JsonToFloat(Json(1e39)));
    EXPECT_FALSE(JsonToFloat(Json(-1e39)));
    EXPECT_EQ(JsonToFloat(Json(3)), 3.0f);
}

// The length 3 is passed explicitly because a string_view made from the bare literal would end at
// the zero byte and hash only "a".
TEST(Sha256Test, HashesEveryByte) {
    EXPECT_EQ(Sha256Hex(std::string_view("a\0b", 3)),
              "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}

}  // namespace
}  // namespace engine
