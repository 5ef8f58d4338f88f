#pragma once

#include <string>

namespace engine {

// The shortest decimal text that reads back to value, for texts shown in the game:
// 5 -> "5", 12.5 -> "12.5", 0.2f -> "0.2". Very large or small magnitudes use an exponent
// when that is shorter (1e+20, 1e-07).
std::string FormatFloat(float value);

}  // namespace engine
