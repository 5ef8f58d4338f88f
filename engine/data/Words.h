#pragma once

// The words and whole-word numbers of a line of text, for the game's line formats (the
// recording, the run): one reader, so every format refuses the same bad numbers.

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/data/FloatChars.h"

namespace engine {

// The words of line, split at any of separators (runs of them count as one, none at the ends).
// The views point into line.
std::vector<std::string_view> SplitWords(std::string_view line, std::string_view separators = " \t");

// A whole word as a number of type T: "12x", "+3", "" and, for floating point, non-finite
// values are refused; an integer outside T's range too.
template <class T>
std::optional<T> WholeNumber(std::string_view word) {
    if (word.empty()) return std::nullopt;
    T value{};
    const char* first = word.data();
    const char* last = first + word.size();
    std::from_chars_result read{};
    if constexpr (std::is_same_v<T, float>)
        read = FloatFromChars(first, last, value);
    else if constexpr (std::is_same_v<T, double>)
        read = DoubleFromChars(first, last, value);
    else
        read = std::from_chars(first, last, value);
    if (read.ec != std::errc() || read.ptr != last) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

}  // namespace engine
