/*
 * Carries a Vector3 plus w through homogeneous arithmetic: FromPoint sets w to 1 so that a
 * matrix's translation moves it, FromDirection sets 0 so that it does not.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A homogeneous point or a clip-space position (w carries the perspective depth).
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Vector4 FromPoint(Vector3 p) { return {p.x, p.y, p.z, 1.0f}; }
    static constexpr Vector4 FromDirection(Vector3 d) { return {d.x, d.y, d.z, 0.0f}; }
    // Drops w without dividing by it, so a perspective position must be divided by w separately.
    constexpr Vector3 XYZ() const { return {x, y, z}; }

    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4& o) const = default;
    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
};

}  // namespace engine
