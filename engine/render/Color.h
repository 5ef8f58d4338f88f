/*
 * Holds an RGBA colour and multiplies two of them channel by channel without clamping, so White
 * leaves the other colour unchanged.
 */
#pragma once

#include <cstdint>

namespace engine {

// Linear RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From a web-style 0xRRGGBB value.
    static constexpr Color Hex(std::uint32_t rgb, float a = 1) {
        // Bits above the low 24 are ignored; 0xFF8000 gives red 1, green 128 / 255 and blue 0.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f, a};
    }
};

}  // namespace engine
