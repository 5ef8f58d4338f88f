#pragma once

// Names for the cases of parameterised tests, so a test's name says which case it checks rather
// than ending in a bare index. gtest takes only letters, digits and underscores in a name.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <type_traits>

namespace testsupport {

// A case's text spelt as a test name: letters and digits kept, "-" as Minus, "+" as Plus, a
// quote as Quote, every other run of characters one underscore ("-1.5" -> "Minus1_5",
// "02m 06s" -> "02m_06s"); nothing left -> "Empty".
inline std::string CaseName(std::string_view text) {
    std::string name;
    auto gap = [&name] {
        if (!name.empty() && name.back() != '_') name += '_';
    };
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        } else if (c == '-') {
            name += "Minus";
        } else if (c == '+') {
            name += "Plus";
        } else if (c == '"') {
            name += "Quote";
        } else {
            gap();
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "Empty" : name;
}

inline std::string CaseText(const char* text) {
    return text;
}
inline std::string CaseText(const std::string& text) {
    return text;
}
template <class Number, class = std::enable_if_t<std::is_arithmetic_v<Number>>>
std::string CaseText(Number value) {
    return std::to_string(value);
}

// Names each case after its `name` field, as written.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return info.param.name;
    }
};

// Names each case after one of its fields (a text or a number), spelt by CaseName, with an
// optional word before it ("EnergyMinus1").
template <auto Field>
struct ByField {
    const char* prefix = "";
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return prefix + CaseName(CaseText(info.param.*Field));
    }
};

// Names each case after the value itself (a text or a number), with an optional word before it
// ("Seed1", "Level10").
struct ByValue {
    const char* prefix = "";
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return prefix + CaseName(CaseText(info.param));
    }
};

}  // namespace testsupport
