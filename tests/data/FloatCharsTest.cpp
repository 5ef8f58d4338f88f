// The WebAssembly build writes and reads floating-point text through the C library instead of
// std::to_chars and std::from_chars. Saves, recordings and dumps must not change with it, so
// the fallback is checked against the standard library here.

#include "engine/data/FloatChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace engine {
namespace {

// to_chars writes no terminating zero, so the string is cut at the returned end pointer. Without a
// precision argument it gives the shortest text that reads back as the same float.
std::string StdFloat(float value) {
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
std::string FallbackFloat(float value) {
    char text[64];
    return std::string(text, detail::FallbackFloatToChars(text, text + sizeof text, value).ptr);
}
// The format is forced to scientific, but with no precision given the digits are still the
// shortest that read back exactly.
std::string StdScientific(double value) {
    char text[64];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, value, std::chars_format::scientific).ptr);
}
std::string FallbackScientific(double value) {
    char text[64];
    return std::string(text, detail::FallbackDoubleToCharsScientific(text, text + sizeof text, value).ptr);
}
// Copies the bits rather than converting the number; memcpy does this without breaking the
// aliasing rules.
float FloatFromBits(std::uint32_t bits) {
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Covers both zeros, the switch between plain and exponent form, and the limits of the type: the
// largest float, the smallest normal one and the smallest denormal, 1.4e-45.
TEST(FloatChars, FallbackWritesFloatsAsTheStandardDoes) {
    const float cases[] = {0.0f,          -0.0f,       1.0f,          -1.0f,           0.1f,     0.2f,
                           12.5f,         100000.0f,   123456.0f,     1e20f,           1e-7f,    0.0001f,
                           0.001f,        1e-5f,       3.4028235e38f, 1.17549435e-38f, 1.4e-45f, -4.21f,
                           7.038531e-26f, 16777216.0f, 0.3f,          2.5e-3f};
    for (float value : cases) EXPECT_EQ(FallbackFloat(value), StdFloat(value)) << StdFloat(value);
    EXPECT_EQ(FallbackFloat(std::numeric_limits<float>::infinity()), "inf");
}

// The fixed seed makes a failure repeatable, and each 32-bit output is used as a whole float
// pattern, so denormals and extreme exponents turn up too. Infinities and NaNs are skipped; a NaN
// would never equal itself.
TEST(FloatChars, FallbackGivesTheSameValueForAnyFloat) {
    std::mt19937 random(7);
    for (int i = 0; i < 50000; ++i) {
        const float value = FloatFromBits(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value)) continue;
        const std::string text = FallbackFloat(value);
        float back = 0;
        ASSERT_EQ(detail::FallbackFloatFromChars(text.data(), text.data() + text.size(), back).ec,
                  std::errc());
        ASSERT_EQ(back, value) << text;
        // Also catches a lost sign on zero, which the value comparison above lets through because
        // -0 equals 0.
        ASSERT_EQ(text, StdFloat(value));
    }
}

TEST(FloatChars, FallbackWritesScientificDoublesAsTheStandardDoes) {
    const double cases[] = {0.0, 1.0, -2.5, 0.1, 1e300, 5e-324, 123456789.125, 1.0 / 3.0, 1e21, 9.5e-5};
    for (double value : cases) EXPECT_EQ(FallbackScientific(value), StdScientific(value));
}

// Holds the fallback to the table and to std::from_chars at once. "+1" and " 1" are refused,
// although strtod would accept both.
TEST(FloatChars, FallbackReadsWhatFromCharsReadsAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        double value;
        // Characters consumed: "-0.25x" stops at 5, before the x, and "0x10" reads just the "0"
        // and stops at 1, since hex prefixes aren't understood.
        std::size_t used;
    };
    const Case cases[] = {{"1.5", true, 1.5, 3}, {"-0.25x", true, -0.25, 5}, {"1e3", true, 1000, 3},
                          {"+1", false, 0, 0},   {" 1", false, 0, 0},        {"", false, 0, 0},
                          {"0x10", true, 0, 1},  {"abc", false, 0, 0},       {".5", true, 0.5, 2}};
    for (const Case& c : cases) {
        const char* last = c.text + std::strlen(c.text);
        double fallback = 0, standard = 0;
        const auto a = detail::FallbackDoubleFromChars(c.text, last, fallback);
        const auto b = std::from_chars(c.text, last, standard);
        EXPECT_EQ(a.ec == std::errc(), c.ok) << c.text;
        EXPECT_EQ(a.ec == std::errc(), b.ec == std::errc()) << c.text;
        // For refused text only the error is compared, so value and used in those rows are
        // fillers.
        if (c.ok) {
            EXPECT_EQ(fallback, c.value) << c.text;
            EXPECT_EQ(static_cast<std::size_t>(a.ptr - c.text), c.used) << c.text;
            EXPECT_EQ(a.ptr, b.ptr) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine
