#pragma once

#include <array>
#include <cstddef>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 float matrix stored column-major: element (row, col) is m[col * 4 + row]. Matrices act on
// column vectors, so (a * b) * p applies b first.
struct Matrix4x4 {
    std::array<float, 16> m{};  // all zero

    static constexpr Matrix4x4 Zero() { return {}; }
    static constexpr Matrix4x4 Identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    static constexpr std::size_t Index(int row, int col) {
        return static_cast<std::size_t>(col) * 4 + static_cast<std::size_t>(row);
    }
    constexpr float& operator()(int row, int col) { return m[Index(row, col)]; }
    constexpr float operator()(int row, int col) const { return m[Index(row, col)]; }
    constexpr Vector4 GetColumn(int col) const {
        return {(*this)(0, col), (*this)(1, col), (*this)(2, col), (*this)(3, col)};
    }
    constexpr Vector4 GetRow(int row) const {
        return {(*this)(row, 0), (*this)(row, 1), (*this)(row, 2), (*this)(row, 3)};
    }
    constexpr void SetColumn(int col, Vector4 v) {
        (*this)(0, col) = v.x;
        (*this)(1, col) = v.y;
        (*this)(2, col) = v.z;
        (*this)(3, col) = v.w;
    }
    constexpr bool operator==(const Matrix4x4& o) const = default;

    // Translation, then rotation, then scale as seen from the point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 position) {
        return TRS(position, Quaternion::Identity(), Vector3::One());
    }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS(Vector3::Zero(), rotation, Vector3::One()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS(Vector3::Zero(), Quaternion::Identity(), scale); }
    // Projection for a left-handed camera looking along +z: vertical field of view in degrees.
    // Clip w is the view-space depth z; after the divide, x and y run -1..1 (y up) across the
    // view and z runs from -1 at the near plane to +1 at the far plane.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float nearPlane, float farPlane);

    Matrix4x4 operator*(const Matrix4x4& b) const;
    Vector4 operator*(Vector4 v) const;

    // Full transform with the perspective divide (w == 0 leaves the result undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform: ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction transform: upper 3x3 only.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 Transpose() const;
    float Determinant() const;
    // General inverse; the zero matrix for a singular matrix.
    Matrix4x4 Inverse() const;
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
};

}  // namespace engine
