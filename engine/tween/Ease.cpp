/*
 * Turns linear progress into eased progress, and finds a curve by its written name. The curves are
 * pure functions of t, so they can be called in any order and shared freely as plain pointers.
 * FindEase reduces a name to a normalised key and searches a fixed table that pairs such keys with
 * the functions.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {

namespace ease {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;                   // about 10 % overshoot
constexpr float kBackInOut = kBack * 1.525f;        // the same overshoot for each half
constexpr float kElastic = 2.0f * kPi / 3.0f;       // period 0.3
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;  // period 0.45
}  // namespace

float Linear(float t) {
    return t;
}

float InQuad(float t) {
    return t * t;
}
// InQuad turned around, 1 - In(1 - t), as are the other power Out curves: t = 0.25 gives 1 -
// 0.5625 = 0.4375.
float OutQuad(float t) {
    return 1.0f - (1.0f - t) * (1.0f - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    return 1.0f - std::pow(1.0f - t, 3.0f);
}
// The factor 4 comes from (2t)^3 / 2; the quartic and quintic versions get 8 and 16 in the same
// way.
float InOutCubic(float t) {
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
}

float InQuart(float t) {
    return t * t * t * t;
}
float OutQuart(float t) {
    return 1.0f - std::pow(1.0f - t, 4.0f);
}
float InOutQuart(float t) {
    return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
}

float InQuint(float t) {
    return t * t * t * t * t;
}
float OutQuint(float t) {
    return 1.0f - std::pow(1.0f - t, 5.0f);
}
float InOutQuint(float t) {
    return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
}

float InSine(float t) {
    return 1.0f - std::cos(t * kPi / 2.0f);
}
float OutSine(float t) {
    return std::sin(t * kPi / 2.0f);
}
// Half a cosine wave, flipped and scaled from the range -1 to 1 into 0 to 1.
float InOutSine(float t) {
    return -(std::cos(kPi * t) - 1.0f) / 2.0f;
}

// The exponential curves are pinned at both ends: 2^-10 is not quite 0.
float InExpo(float t) {
    return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
}
// Only t = 1 needs pinning: at 0 the formula gives 1 - 1 = 0 exactly, but at 1 it would give about
// 0.999.
float OutExpo(float t) {
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
}
float InOutExpo(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                    : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
}

// The clamp keeps a t slightly above 1 from taking the root of a negative number, which would be
// NaN; the result stays 1.
float InCirc(float t) {
    return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
}
float OutCirc(float t) {
    return std::sqrt(std::max(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
}
float InOutCirc(float t) {
    return t < 0.5f ? (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t))) / 2.0f
                    : (std::sqrt(std::max(0.0f, 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f))) + 1.0f) / 2.0f;
}

// Dips below 0 before rising, to about -0.1 near t = 0.42, so callers must accept values outside 0
// to 1.
float InBack(float t) {
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
}
// u runs from -1 to 0. At the start the terms are 1 - 2.70158 + 1.70158 = 0, and near the end the
// curve passes 1 before settling.
float OutBack(float t) {
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    if (t < 0.5f) {
        const float u = 2.0f * t;
        return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
}

// A sine whose swing doubles every tenth of t. The offset 10.75 puts its phase at -pi/2 when t =
// 1, where the curve reaches 1; at 0 a remainder of about -0.0005 is left, hence the pin.
float InElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * kElastic);
}
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * kElastic) + 1.0f;
}
float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // At t = 0.5 the phase is -pi/2 and s is -1, so both branches give 0.5 and the halves join
    // without a jump.
    const float s = std::sin((20.0f * t - 11.125f) * kElasticInOut);
    return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) / 2.0f
                    : (std::pow(2.0f, -20.0f * t + 10.0f) * s) / 2.0f + 1.0f;
}

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
}

}  // namespace ease

namespace {

struct NamedEase {
    std::string_view key;  // normalised: lower case, no separators, no "ease" prefix
    EaseFunction function;
};

// Keys must be written in normalised form or FindEase cannot match them. The array size has to
// follow the list: a size too large compiles and leaves entries with an empty key and a null
// function.
constexpr std::array<NamedEase, 31> kEases{{
    {"linear", ease::Linear},           {"inquad", ease::InQuad},
    {"outquad", ease::OutQuad},         {"inoutquad", ease::InOutQuad},
    {"incubic", ease::InCubic},         {"outcubic", ease::OutCubic},
    {"inoutcubic", ease::InOutCubic},   {"inquart", ease::InQuart},
    {"outquart", ease::OutQuart},       {"inoutquart", ease::InOutQuart},
    {"inquint", ease::InQuint},         {"outquint", ease::OutQuint},
    {"inoutquint", ease::InOutQuint},   {"insine", ease::InSine},
    {"outsine", ease::OutSine},         {"inoutsine", ease::InOutSine},
    {"inexpo", ease::InExpo},           {"outexpo", ease::OutExpo},
    {"inoutexpo", ease::InOutExpo},     {"incirc", ease::InCirc},
    {"outcirc", ease::OutCirc},         {"inoutcirc", ease::InOutCirc},
    {"inback", ease::InBack},           {"outback", ease::OutBack},
    {"inoutback", ease::InOutBack},     {"inelastic", ease::InElastic},
    {"outelastic", ease::OutElastic},   {"inoutelastic", ease::InOutElastic},
    {"inbounce", ease::InBounce},       {"outbounce", ease::OutBounce},
    {"inoutbounce", ease::InOutBounce},
}};

}  // namespace

EaseFunction FindEase(std::string_view name) {
    std::string key;
    key.reserve(name.size());
    for (char c : name) {
        if (c == '-' || c == '_' || c == ' ') continue;
        // Lowers ASCII letters by hand, so the result does not depend on the locale.
        key.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    std::string_view k = key;
    // Shortens the view rather than the string. "Ease In_Out-Sine" has become "easeinoutsine" and
    // is looked up as "inoutsine".
    if (k.starts_with("ease") && k != "ease") k.remove_prefix(4);
    for (const NamedEase& e : kEases)
        if (e.key == k) return e.function;
    return nullptr;
}

}  // namespace engine
