/*
 * A colour value of four floats with arithmetic, blending and conversion to and from 8-bit
 * channels. Arithmetic leaves channels unclamped, so sums and differences may pass outside 0 to 1
 * and still be brought back by later steps. The clamp to the drawable range comes in ToByte,
 * through which the byte accessors and ToRGBA8 go.
 */
#pragma once

#include <cstdint>

#include "engine/math/Mathf.h"

namespace engine {

// Linear red, green, blue, alpha, each nominally 0 to 1.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Not pure {1, 1, 0}: green is 235/255 and blue 4/255, which matters when comparing exactly.
    static constexpr Color Yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color Grey() { return Gray(); }

    static constexpr Color FromRGBA8(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8,
                                     std::uint8_t a8 = 255) {
        return {static_cast<float>(r8) / 255.0f, static_cast<float>(g8) / 255.0f,
                static_cast<float>(b8) / 255.0f, static_cast<float>(a8) / 255.0f};
    }
    // From a packed 0xRRGGBBAA value.
    static constexpr Color FromRGBA8(std::uint32_t rgba) {
        // Each cast keeps only the low 8 bits, so no masks are needed: 0x336699FF splits into
        // 0x33, 0x66, 0x99 and 0xFF, giving 0.2, 0.4, 0.6 and 1.
        return FromRGBA8(static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                         static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba));
    }

    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Alpha is scaled as well: White() * 0.5f is half transparent. Use WithAlpha afterwards to dim
    // a colour but keep its opacity.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(Color o) { return *this = *this + o; }
    constexpr Color& operator-=(Color o) { return *this = *this - o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    // Exact component comparison.
    constexpr bool operator==(const Color& o) const = default;

    // A t outside 0 to 1 extrapolates. At t == 1 rounding can leave the result a hair away from y,
    // so don't rely on the exact == there.
    static constexpr Color LerpUnclamped(Color x, Color y, float t) { return x + (y - x) * t; }
    static constexpr Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }

    // The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Channels as bytes for drawing: clamped to [0, 1], then rounded to 0..255.
    static constexpr std::uint8_t ToByte(float v) {
        // Non-negative after the clamp, so adding a half rounds to nearest (NaN counts as 0).
        float scaled = Mathf::Clamp01(v != v ? 0.0f : v) * 255.0f + 0.5f;
        // The cast drops the fraction: 0.5 scales to 128.0 and gives 128, while 1.0 scales to
        // 255.5 and gives 255, so the result can't overflow a byte.
        return static_cast<std::uint8_t>(scaled);  // NOLINT(bugprone-incorrect-roundings)
    }
    // NOLINTBEGIN(readability-identifier-naming): short channel-byte names, read like the fields.
    constexpr std::uint8_t r8() const { return ToByte(r); }
    constexpr std::uint8_t g8() const { return ToByte(g); }
    constexpr std::uint8_t b8() const { return ToByte(b); }
    constexpr std::uint8_t a8() const { return ToByte(a); }
    // NOLINTEND(readability-identifier-naming)
    // Packed as 0xRRGGBBAA.
    constexpr std::uint32_t ToRGBA8() const {
        // Widened to 32 unsigned bits before shifting; a plain byte would promote to signed int,
        // and a red of 128 or more would reach its sign bit.
        return (std::uint32_t{r8()} << 24) | (std::uint32_t{g8()} << 16) | (std::uint32_t{b8()} << 8) |
               std::uint32_t{a8()};
    }
};

constexpr Color operator*(float s, Color c) { return c * s; }

}  // namespace engine
