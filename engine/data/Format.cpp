#include "engine/data/Format.h"

#include <charconv>
#include <system_error>

namespace engine {

std::string FormatFloat(float value) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    if (written.ec != std::errc()) return {};  // cannot happen: 32 bytes hold any float
    return std::string(text, written.ptr);
}

}  // namespace engine
