/*
 * Checks how a line is cut into words and how a single word is turned into a number, where a word
 * that is not used up to its last character gives no value at all.
 */
#include "engine/data/Words.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using engine::SplitWords;
using engine::WholeNumber;

TEST(WordsTest, SplitsAtRunsOfSeparatorsWithNoneAtTheEnds) {
    struct Case {
        std::string line;
        std::string separators;
        std::vector<std::string_view> words;
    };
    const Case cases[] = {
        {"frame 12 down 0 1.5 2", " \t", {"frame", "12", "down", "0", "1.5", "2"}},
        {"  \tframe\t\t12  end \t", " \t", {"frame", "12", "end"}},
        {"", " \t", {}},
        {" \t ", " \t", {}},
        // A format that splits at spaces only keeps a tab inside its word (where it is refused).
        {"frame\t12 end", " ", {"frame\t12", "end"}},
    };
    // The expected words are views of literals, so the comparison is by characters, not by
    // address.
    for (const Case& c : cases) EXPECT_EQ(SplitWords(c.line, c.separators), c.words) << c.line;
}

TEST(WordsTest, TakesOnlyWholeWordsThatFitTheType) {
    EXPECT_EQ(WholeNumber<int>("42"), 42);
    EXPECT_EQ(WholeNumber<int>("-7"), -7);
    EXPECT_EQ(WholeNumber<std::uint64_t>("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(WholeNumber<float>("1.5"), 1.5f);
    EXPECT_EQ(WholeNumber<double>("-0.25"), -0.25);
    for (const char* bad : {"", "12x", "+3", " 3", "3 ", "0x10"}) EXPECT_FALSE(WholeNumber<int>(bad)) << bad;
    // The first is negative for an unsigned type; the second is one above the maximum accepted
    // earlier and must fail, not wrap to 0.
    for (const char* bad : {"-1", "18446744073709551616"})
        EXPECT_FALSE(WholeNumber<std::uint64_t>(bad)) << bad;
    // 1e39 exceeds a float's maximum of about 3.4e38, though a double would hold it.
    for (const char* bad : {"nan", "inf", "-inf", "1e39", "1.5f"})
        EXPECT_FALSE(WholeNumber<float>(bad)) << bad;
    EXPECT_FALSE(WholeNumber<double>("1e400"));
}

}  // namespace
