#pragma once

#include <cstdint>

namespace host {

// The longest run the hosts take: about five years of frames at 60 a second. Frame numbers
// and times stay far from the integer limits, so no count overflows on the way.
inline constexpr std::int64_t kMaxRunFrames = 10'000'000'000;
inline constexpr double kMaxRunSeconds = 100'000'000;  // about three years

}  // namespace host
