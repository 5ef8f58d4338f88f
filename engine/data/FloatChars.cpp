/*
 * Turns floats and doubles into text and back, through the standard library where it has the
 * floating-point forms and otherwise through snprintf, strtof and strtod. The fallback writer
 * searches for the fewest digits that read back to the same value, separates them from the power
 * of ten and lays them out again. The fallback reader narrows what the C functions accept to what
 * from_chars accepts. Zero and non-finite values are written separately and the sign is added
 * last, so the digit search sees only positive finite numbers.
 */
#include "engine/data/FloatChars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

// libstdc++ 11 and later have the floating-point forms; libc++ before 17 has not.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define HOOKFALL_STD_FLOAT_CHARS 1
#else
#define HOOKFALL_STD_FLOAT_CHARS 0
#endif

namespace engine {

namespace detail {

namespace {

// Writes all of the text or none of it, and adds no terminating null: the returned pointer marks
// the end.
std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The sign of a NaN is read with signbit because comparisons with NaN are false.
std::string NonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The fewest significant digits (as printf's %.*e writes them) that read back to value.
template <class T>
std::string ShortestScientific(T value) {
    // 9 digits are enough to tell any two floats apart and 17 any two doubles, so the last try
    // reads back exactly.
    constexpr int kMaxDigits = sizeof(T) == 4 ? 9 : 17;
    char text[64];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        // Precision counts the digits after the point, hence one less. For 0.2f the first try,
        // 2e-01, already reads back and ends the search.
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        T back{};
        if constexpr (sizeof(T) == 4)
            back = std::strtof(text, nullptr);
        else
            back = std::strtod(text, nullptr);
        if (back == value) break;
    }
    return text;
}

// "d.ddde+XX" split into its digits "dddd" and the power of ten of the first one.
void SplitScientific(const std::string& text, std::string& digits, int& exponent) {
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string out(1, digits[0]);
    if (digits.size() > 1) out.append(1, '.').append(digits, 1);
    out += exponent < 0 ? "e-" : "e+";
    std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    // The exponent has at least two digits, as printf writes it: 5 becomes 05, while 300 stays as
    // it is.
    if (power.size() < 2) power.insert(0, 1, '0');
    return out + power;
}

// A whole number in fixed form is written with all its exact digits, as std::to_chars does.
std::string Fixed(const std::string& digits, int exponent, double magnitude) {
    const int count = static_cast<int>(digits.size());
    // Digits "5" with exponent -2 need one zero after the point: 0.05.
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    // Padding the short digits with zeros would give a different whole number: 134217728 has the
    // shortest digits 13421773, which would pad to 134217730. The buffer suits floats, whose
    // largest value has 39 digits; a large double would not fit.
    if (exponent + 1 >= count) {
        char exact[64];
        std::snprintf(exact, sizeof exact, "%.0f", magnitude);
        return exact;
    }
    // The point falls inside the digits: "125" with exponent 1 gives 12.5.
    return digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
           digits.substr(static_cast<std::size_t>(exponent + 1));
}

// from_chars takes no leading space or '+'.
bool FromCharsAccepts(const char* first, const char* last) {
    if (first == last) return false;
    const char* p = first;
    if (*p == '-') ++p;
    if (p == last) return false;
    return (*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N';
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    if (!FromCharsAccepts(first, last)) return {first, std::errc::invalid_argument};
    // The C functions need a terminating null, which the range first to last need not have.
    std::string text(first, last);
    // Hexadecimal only when asked for: "0x10" reads as 0, as from_chars reads it.
    const std::size_t digits = text[0] == '-' ? 1 : 0;
    // Cutting the copy after the zero makes the returned pointer stop at the 'x', so "0x10"
    // consumes one character.
    if (text.size() > digits + 1 && text[digits] == '0' &&
        (text[digits + 1] == 'x' || text[digits + 1] == 'X'))
        text.resize(digits + 1);
    char* end = nullptr;
    // strtof and strtod set errno on a range error but never clear it, so an old ERANGE would be
    // taken for a new one.
    errno = 0;
    T parsed{};
    // A float is read directly: going through double would round twice and could land on a
    // neighbouring float.
    if constexpr (sizeof(T) == 4)
        parsed = std::strtof(text.c_str(), &end);
    else
        parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // ERANGE may also be reported for a subnormal result, which is kept; only overflow to infinity
    // and underflow to zero fail. On failure value stays untouched. The text "inf" sets no ERANGE
    // and is accepted.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::to_chars_result FallbackFloatToChars(char* first, char* last, float value) {
    if (!std::isfinite(value)) return Copy(first, last, NonFinite(value));
    // Handled here because value < 0 is false for negative zero, so the code below would lose its
    // sign.
    if (value == 0) return Copy(first, last, std::signbit(value) ? "-0" : "0");
    std::string digits;
    int exponent = 0;
    SplitScientific(ShortestScientific(std::fabs(value)), digits, exponent);
    const std::string sign = value < 0 ? "-" : "";
    const std::string fixed = Fixed(digits, exponent, std::fabs(static_cast<double>(value)));
    const std::string scientific = Scientific(digits, exponent);
    // A tie goes to fixed: 0.001 and 1e-03 both take five characters, so 0.001 is written. 100000
    // takes six against five for 1e+05, so the scientific form wins.
    return Copy(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

std::to_chars_result FallbackDoubleToCharsScientific(char* first, char* last, double value) {
    if (!std::isfinite(value)) return Copy(first, last, NonFinite(value));
    if (value == 0) return Copy(first, last, std::signbit(value) ? "-0e+00" : "0e+00");
    std::string digits;
    int exponent = 0;
    SplitScientific(ShortestScientific(std::fabs(value)), digits, exponent);
    // One '-' for a negative value, otherwise an empty string.
    std::string text(value < 0 ? 1 : 0, '-');
    text += Scientific(digits, exponent);
    return Copy(first, last, text);
}

std::from_chars_result FallbackFloatFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}

std::from_chars_result FallbackDoubleFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

}  // namespace detail

#if HOOKFALL_STD_FLOAT_CHARS
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result DoubleToCharsScientific(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::scientific);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return detail::FallbackFloatToChars(first, last, value);
}
std::to_chars_result DoubleToCharsScientific(char* first, char* last, double value) {
    return detail::FallbackDoubleToCharsScientific(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return detail::FallbackFloatFromChars(first, last, value);
}
std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value) {
    return detail::FallbackDoubleFromChars(first, last, value);
}
#endif

}  // namespace engine
