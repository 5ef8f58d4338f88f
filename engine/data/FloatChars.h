#pragma once

// Floating-point numbers to and from text, exactly, without locale. The C++ library of the
// WebAssembly toolchain has std::to_chars and std::from_chars for integers only; there these
// fall back to the C library's exact printf and strtod, which give the same texts and values
// (the fallback is compiled everywhere, so the desktop tests check it against the standard).

#include <charconv>

namespace engine {

// The shortest text that reads back to value, fixed or scientific, whichever is shorter
// (fixed on a tie): std::to_chars(first, last, value).
std::to_chars_result FloatToChars(char* first, char* last, float value);
// The shortest round-trip digits in scientific form: std::to_chars(..., chars_format::scientific).
std::to_chars_result DoubleToCharsScientific(char* first, char* last, double value);
// std::from_chars(first, last, value) in its general format.
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value);

namespace detail {
std::to_chars_result FallbackFloatToChars(char* first, char* last, float value);
std::to_chars_result FallbackDoubleToCharsScientific(char* first, char* last, double value);
std::from_chars_result FallbackFloatFromChars(const char* first, const char* last, float& value);
std::from_chars_result FallbackDoubleFromChars(const char* first, const char* last, double& value);
}  // namespace detail

}  // namespace engine
