#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Euler angles are in degrees and applied z first, then x, then y
// (Euler(x, y, z) == AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward)).
// Positive x tips forward downward, positive y turns forward to the right, positive z turns up
// to the left as seen from behind.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Euler angles that rebuild this rotation through Euler(), each in [0, 360). At gimbal lock
    // (x at 90 or 270) the whole turn about the vertical is reported in y and z is 0.
    Vector3 EulerAngles() const;

    // Rotation by degrees about axis (need not be unit length; a zero axis gives identity).
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Rotation whose forward is along `forward` and whose up is as close to `up` as possible.
    // Identity for a zero forward; if forward is parallel to up, the shortest turn from
    // Forward() to `forward` is used.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    // Shortest rotation turning direction `from` onto direction `to`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Composition: (a * b) applies b first, then a.
    constexpr Quaternion operator*(const Quaternion& b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // v rotated by this (unit) rotation.
    constexpr Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Approximate, as rotations are compared in practice: equal when Dot > 1 - 1e-6.
    bool operator==(const Quaternion& o) const { return Dot(*this, o) > 1.0f - 1e-6f; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    Quaternion Inverse() const {
        float n = x * x + y * y + z * z + w * w;
        if (n <= 0.0f) return Identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    // Unit-length copy; identity for a zero quaternion.
    Quaternion Normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        if (n == 1.f) return *this;  // dividing by 1 would change nothing
        if (n < 1e-15f) return Identity();
        return {x / n, y / n, z / n, w / n};
    }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations (0 when they compare equal).
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter path; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Spherical interpolation along the shorter path; t is not clamped.
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter path; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // from turned toward to by at most maxDegreesDelta degrees. With d = min(|Dot(from, to)|, 1):
    // d > 0.999999 returns `to` as it is; otherwise the angle is 2 acos(d) and the result is
    // SlerpUnclamped(from, to, min(1, maxDegreesDelta / angle)), so a negative step turns away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    constexpr Vector3 Forward() const { return *this * Vector3::Forward(); }
    constexpr Vector3 Up() const { return *this * Vector3::Up(); }
    constexpr Vector3 Right() const { return *this * Vector3::Right(); }
};

// The arc between two rotations, measured once for any number of points along it: At(t) is exactly
// SlerpUnclamped(a, b, t), without the arc's cosine and sine each time. (A rotation tween steps along
// a float copy of such an arc, measured the same way.)
class QuaternionArc {
public:
    QuaternionArc() = default;
    QuaternionArc(const Quaternion& a, const Quaternion& b);
    Quaternion At(float t) const;

private:
    double _a[4] = {0.0, 0.0, 0.0, 1.0};  // the start, flipped onto the shorter path
    double _b[4] = {0.0, 0.0, 0.0, 1.0};
    double _theta = 0.0;
    double _sinTheta = 0.0;
    double _cotTheta = 0.0;
    bool _linear = true;  // the two are (nearly) the same rotation
};

}  // namespace engine
