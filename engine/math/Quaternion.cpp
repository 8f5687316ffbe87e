#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Double-precision working copy; the conversions below lose accuracy near their edge cases in float.
struct QuatD {
    double x, y, z, w;
};

QuatD ToD(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }

Quaternion ToF(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD Conj(const QuatD& q) { return {-q.x, -q.y, -q.z, q.w}; }

QuatD NormalizedD(const QuatD& q) {
    double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n < 1e-30) return {0, 0, 0, 1};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

QuatD AxisD(double radians, double ax, double ay, double az) {
    double s = std::sin(radians * 0.5);
    return {ax * s, ay * s, az * s, std::cos(radians * 0.5)};
}

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees wrapped into [0, 360) after rounding to float.
float Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    float f = static_cast<float>(r);
    if (f >= 360.0f || f <= 0.0f) f = 0.0f;  // also turns -0 into 0
    return f;
}

struct Vec3D {
    double x, y, z;
};

Vec3D CrossD(Vec3D a, Vec3D b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double DotD(Vec3D a, Vec3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double LenD(Vec3D a) { return std::sqrt(DotD(a, a)); }
Vec3D ScaleD(Vec3D a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3D SubD(Vec3D a, Vec3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Shortest rotation from unit direction a onto unit direction b.
QuatD FromToD(Vec3D a, Vec3D b) {
    double d = DotD(a, b);
    if (d > 1.0 - 1e-12) return {0, 0, 0, 1};
    if (d < -1.0 + 1e-12) {
        // Half turn: about the vertical when possible (turning round), else about the right axis.
        Vec3D axis = SubD(Vec3D{0, 1, 0}, ScaleD(a, a.y));
        if (LenD(axis) < 1e-6) axis = SubD(Vec3D{1, 0, 0}, ScaleD(a, a.x));
        axis = ScaleD(axis, 1.0 / LenD(axis));
        return {axis.x, axis.y, axis.z, 0.0};
    }
    Vec3D c = CrossD(a, b);
    return NormalizedD({c.x, c.y, c.z, 1.0 + d});
}

// Rotation whose matrix columns are the given orthonormal right, up and forward axes.
QuatD FromBasis(Vec3D r, Vec3D u, Vec3D f) {
    double m00 = r.x, m01 = u.x, m02 = f.x;
    double m10 = r.y, m11 = u.y, m12 = f.y;
    double m20 = r.z, m21 = u.z, m22 = f.z;
    double trace = m00 + m11 + m22;
    QuatD q;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return NormalizedD(q);
}

Vec3D NormalizeOrZero(Vector3 v) {
    Vec3D d{v.x, v.y, v.z};
    double len = LenD(d);
    if (len < 1e-12) return {0, 0, 0};
    return ScaleD(d, 1.0 / len);
}

}  // namespace

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    QuatD qx = AxisD(xDeg * kDeg2Rad, 1, 0, 0);
    QuatD qy = AxisD(yDeg * kDeg2Rad, 0, 1, 0);
    QuatD qz = AxisD(zDeg * kDeg2Rad, 0, 0, 1);
    return ToF(Mul(Mul(qy, qx), qz));
}

Vector3 Quaternion::EulerAngles() const {
    QuatD q = NormalizedD(ToD(*this));
    // Rotation matrix entries needed for q = qy * qx * qz:
    // m12 = -sin(x); (m10, m11) = cos(x) * (sin(z), cos(z)).
    double m10 = 2.0 * (q.x * q.y + q.w * q.z);
    double m11 = 1.0 - 2.0 * (q.x * q.x + q.z * q.z);
    double m12 = 2.0 * (q.y * q.z - q.w * q.x);
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double x = std::atan2(-m12, cosX);
    // At gimbal lock z and y turn about the same axis: report the whole turn in y.
    double z = cosX < 1e-6 ? 0.0 : std::atan2(m10, m11);
    // y is whatever remains once x and z are taken out, so Euler() rebuilds q even near the lock.
    QuatD rest = Mul(Mul(q, Conj(AxisD(z, 0, 0, 1))), Conj(AxisD(x, 1, 0, 0)));
    double y = 2.0 * std::atan2(rest.y, rest.w);
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vec3D a = NormalizeOrZero(axis);
    if (a.x == 0.0 && a.y == 0.0 && a.z == 0.0) return Identity();
    return ToF(AxisD(degrees * kDeg2Rad, a.x, a.y, a.z));
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vec3D f = NormalizeOrZero(forward);
    if (f.x == 0.0 && f.y == 0.0 && f.z == 0.0) return Identity();
    Vec3D r = CrossD(NormalizeOrZero(up), f);
    double rl = LenD(r);
    if (rl < 1e-6) return ToF(FromToD({0, 0, 1}, f));
    r = ScaleD(r, 1.0 / rl);
    Vec3D u = CrossD(f, r);
    return ToF(FromBasis(r, u, f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vec3D a = NormalizeOrZero(from);
    Vec3D b = NormalizeOrZero(to);
    if (LenD(a) == 0.0 || LenD(b) == 0.0) return Identity();
    return ToF(FromToD(a, b));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    return QuaternionArc(a, b).At(t);
}

QuaternionArc::QuaternionArc(const Quaternion& a, const Quaternion& b) {
    QuatD p = ToD(a);
    const QuatD q = ToD(b);
    double d = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
    // Shorter path: flip the start, so that t == 1 gives b itself (not -b) and compares equal to it.
    if (d < 0.0) {
        p = {-p.x, -p.y, -p.z, -p.w};
        d = -d;
    }
    _a[0] = p.x, _a[1] = p.y, _a[2] = p.z, _a[3] = p.w;
    _b[0] = q.x, _b[1] = q.y, _b[2] = q.z, _b[3] = q.w;
    _linear = d > 1.0 - 1e-12;
    if (!_linear) {
        _theta = std::acos(std::min(d, 1.0));
        _sinTheta = std::sin(_theta);
        _cotTheta = std::cos(_theta) / _sinTheta;
    }
}

Quaternion QuaternionArc::At(float t) const {
    double wa, wb;
    if (_linear) {
        wa = 1.0 - t;
        wb = t;
    } else {
        // sin((1 - t) theta) = sin theta cos(t theta) - cos theta sin(t theta): one sine and cosine
        // of the same angle (worked out together) in place of two sines.
        const double angle = t * _theta;
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        wa = c - s * _cotTheta;
        wb = s / _sinTheta;
    }
    return ToF(NormalizedD({_a[0] * wa + _b[0] * wb, _a[1] * wa + _b[1] * wb, _a[2] * wa + _b[2] * wb,
                            _a[3] * wa + _b[3] * wb}));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float u = (1.0f - t) * sign;
    float v = t;
    return Quaternion{a.x * u + b.x * v, a.y * u + b.y * v, a.z * u + b.z * v, a.w * u + b.w * v}
        .Normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    // Worked in double: in float, acos near 1 is too coarse for the small steps of a turn's end.
    QuatD p = ToD(from);
    QuatD q = ToD(to);
    double d = std::min(std::fabs(p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w), 1.0);
    if (d > 0.999999) return to;
    double angle = 2.0 * std::acos(d) * kRad2Deg;
    if (angle == 0.0) return to;
    return SlerpUnclamped(from, to, static_cast<float>(std::min(1.0, maxDegreesDelta / angle)));
}

}  // namespace engine
