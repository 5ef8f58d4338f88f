#include "engine/data/Json.h"

#include "engine/data/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace engine {

namespace {
bool SameBits(float a, float b) {
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::string DumpJson(const Json& value) {
    // Replace rather than throw on a string that is not UTF-8; parsed text never has one.
    return value.dump(4, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

Json JsonFromFloat(float value) {
    // The float's shortest text, held as the double nearest to that text: the JSON writer
    // prints that double as the same short text, and it converts back to the same float.
    char text[32];
    const auto written = FloatToChars(text, text + sizeof text, value);
    double shortest = 0.0;
    if (written.ec == std::errc() && DoubleFromChars(text, written.ptr, shortest).ec == std::errc() &&
        SameBits(static_cast<float>(shortest), value)) {
        return Json(shortest);
    }
    // Rounding twice (text to double to float) can land on the neighbouring float; it does
    // for 7.038531e-26. Such a float is written as its exact double, longer but exact.
    return Json(static_cast<double>(value));
}

std::optional<float> JsonToFloat(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    const double number = value.get<double>();
    // Halfway between FLT_MAX and the next power of two: from there on a float would be
    // infinite.
    constexpr double kFloatLimit = 0x1.ffffffp127;
    if (!std::isfinite(number) || std::fabs(number) >= kFloatLimit) return std::nullopt;
    return static_cast<float>(number);
}

std::optional<std::int32_t> JsonToInt32(const Json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(number);
    }
    return std::nullopt;
}

}  // namespace engine
