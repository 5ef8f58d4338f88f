#include "engine/data/Format.h"

#include "engine/data/FloatChars.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {

std::string FormatFloat(float value) {
    // Whole numbers below 100000 are written as plain integers by the shortest form too (from
    // 1e+05 on the exponent form is shorter); the heads-up texts show such values every step,
    // and the integer path is several times cheaper.
    if (value > -100000.0f && value < 100000.0f) {
        const int whole = static_cast<int>(value);
        if (static_cast<float>(whole) == value && !(whole == 0 && std::signbit(value)))
            return std::to_string(whole);
    }
    char text[32];
    const auto written = FloatToChars(text, text + sizeof text, value);
    if (written.ec != std::errc()) return {};  // cannot happen: 32 bytes hold any float
    return std::string(text, written.ptr);
}

}  // namespace engine
