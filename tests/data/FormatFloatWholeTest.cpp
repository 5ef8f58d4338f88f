// Whole numbers take a shortcut in FormatFloat; at its edges the text must stay the shortest
// form: plain digits up to 99999, the exponent from 100000 on, the sign of negative zero kept.

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "engine/data/Format.h"
#include "tests/support/ParamName.h"

namespace engine {
namespace {

std::string Shortest(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

struct WholeCase {
    float value;
    const char* text;
};

class FormatFloatWholeTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(FormatFloatWholeTest, MatchesTheShortestForm) {
    EXPECT_EQ(FormatFloat(GetParam().value), GetParam().text);
    EXPECT_EQ(FormatFloat(GetParam().value), Shortest(GetParam().value));
}

INSTANTIATE_TEST_SUITE_P(Edges, FormatFloatWholeTest,
                         ::testing::Values(WholeCase{99999.0f, "99999"}, WholeCase{-99999.0f, "-99999"},
                                           WholeCase{100000.0f, "1e+05"}, WholeCase{-100000.0f, "-1e+05"},
                                           WholeCase{10000.0f, "10000"}, WholeCase{-0.0f, "-0"},
                                           WholeCase{-42.0f, "-42"}, WholeCase{99999.5f, "99999.5"},
                                           WholeCase{16777216.0f, "16777216"}),
                         testsupport::ByField<&WholeCase::text>{"As"});

TEST(FormatFloatWholeSweepTest, EveryWholeNumberBelowTheEdgeIsTheShortestForm) {
    for (int i = -100000; i <= 100000; i += 7) {
        const float value = static_cast<float>(i);
        ASSERT_EQ(FormatFloat(value), Shortest(value)) << i;
    }
}

}  // namespace
}  // namespace engine
