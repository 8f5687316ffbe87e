#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A 2D affine map of the UI: p' = linear * p + translation, with the linear part stored by columns
// (the images of the unit x and unit y vectors). Used to carry a widget's local space (relative to its
// pivot) to reference pixels of the frame.
struct Affine2D {
    Vector2 xAxis{1.f, 0.f};
    Vector2 yAxis{0.f, 1.f};
    Vector2 translation{};

    static constexpr Affine2D Translation(Vector2 offset) { return {{1.f, 0.f}, {0.f, 1.f}, offset}; }

    constexpr Vector2 Apply(Vector2 p) const { return xAxis * p.x + yAxis * p.y + translation; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return xAxis * v.x + yAxis * v.y; }

    // This map after `inner`: (this * inner)(p) == this(inner(p)).
    constexpr Affine2D operator*(const Affine2D& inner) const {
        return {ApplyVector(inner.xAxis), ApplyVector(inner.yAxis), Apply(inner.translation)};
    }

    constexpr float Determinant() const { return xAxis.x * yAxis.y - yAxis.x * xAxis.y; }

    // The inverse map; false (and `out` untouched) when the map squashes the plane (a zero scale).
    bool Inverse(Affine2D& out) const {
        const float det = Determinant();
        if (det > -1e-12f && det < 1e-12f) return false;
        const float inv = 1.f / det;
        Affine2D result;
        result.xAxis = {yAxis.y * inv, -xAxis.y * inv};
        result.yAxis = {-yAxis.x * inv, xAxis.x * inv};
        result.translation = -result.ApplyVector(translation);
        out = result;
        return true;
    }
};

}  // namespace engine
