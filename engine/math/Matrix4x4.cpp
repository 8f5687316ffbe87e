/*
 * Builds, combines, applies and inverts 4x4 transforms. TRS and Perspective start from an all-zero
 * matrix and write only the elements that may differ from zero. Points go through MultiplyPoint
 * when the matrix may be a projection, or through the cheaper MultiplyPoint3x4 when its bottom row
 * is 0, 0, 0, 1, as TRS leaves it. Determinant and Inverse share one set of 2x2 minors, computed
 * in double and narrowed to float at the end.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // The formulas below give a pure rotation only for a unit quaternion; a zero one becomes
    // identity here.
    Quaternion q = rotation.Normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    // Columns are the rotated, scaled axes.
    r(0, 0) = (1.0f - 2.0f * (yy + zz)) * scale.x;
    // Example: a quarter turn about z has zz = wz = 0.5 and the other products 0, so column 0
    // becomes (0, scale.x, 0): right turns to up.
    r(1, 0) = 2.0f * (xy + wz) * scale.x;
    r(2, 0) = 2.0f * (xz - wy) * scale.x;
    r(0, 1) = 2.0f * (xy - wz) * scale.y;
    r(1, 1) = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r(2, 1) = 2.0f * (yz + wx) * scale.y;
    r(0, 2) = 2.0f * (xz + wy) * scale.z;
    r(1, 2) = 2.0f * (yz - wx) * scale.z;
    r(2, 2) = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the field of view: at 90 degrees f is 1, so a point with y == z lands on
    // the top edge, y = 1 after the divide.
    float f = 1.0f / std::tan(fovDeg * Mathf::Deg2Rad * 0.5f);
    float depth = farPlane - nearPlane;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // These two terms map depth to -1..1 after the divide by z. With near 1 and far 3 they are 2
    // and -3: z = 1 gives (2 - 3) / 1 = -1, and z = 3 gives (6 - 3) / 3 = 1. The planes must
    // differ, or depth is 0.
    r(2, 2) = (farPlane + nearPlane) / depth;
    r(2, 3) = -2.0f * farPlane * nearPlane / depth;
    // Copies view z into clip w; r(3, 3) has to stay 0 for w to be exactly z.
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += (*this)(row, k) * b(k, col);
            r(row, col) = s;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 c = *this * Vector4::FromPoint(p);
    // Only an exact 0 skips the divide, so a tiny w still yields very large coordinates.
    if (c.w == 0.0f) return c.XYZ();
    return c.XYZ() / c.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Translation is left out, as if w were 0. Scale still applies, so a unit vector may not stay unit
// length.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

namespace {

// The 2x2 minors of the top two and bottom two rows, from which the determinant and the
// adjugate both follow (Laplace expansion along those row pairs).
struct Minors {
    // s comes from rows 0 and 1, c from rows 2 and 3. In both, the suffixes 0 to 5 stand for the
    // column pairs 01, 02, 03, 12, 13 and 23.
    double s0, s1, s2, s3, s4, s5;
    double c0, c1, c2, c3, c4, c5;
};

Minors ComputeMinors(const Matrix4x4& m) {
    // Widening before multiplying matters: the product of two float significands fits in a double,
    // so rounding is left to the subtraction.
    auto a = [&m](int r, int c) { return static_cast<double>(m(r, c)); };
    Minors n;
    n.s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    n.s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    n.s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    n.s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    n.s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    n.s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    n.c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    n.c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    n.c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    n.c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    n.c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    n.c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    return n;
}

double DeterminantOf(const Minors& n) {
    // Each s is paired with the c of the two columns it doesn't use, so the suffixes add up to 5.
    // For diag(2, 3, 4, 5) only s0 = 6 and c5 = 20 are nonzero, giving 120.
    return n.s0 * n.c5 - n.s1 * n.c4 + n.s2 * n.c3 + n.s3 * n.c2 - n.s4 * n.c1 + n.s5 * n.c0;
}

}  // namespace

float Matrix4x4::Determinant() const { return static_cast<float>(DeterminantOf(ComputeMinors(*this))); }

Matrix4x4 Matrix4x4::Inverse() const {
    Minors n = ComputeMinors(*this);
    double det = DeterminantOf(n);
    // The zero test is exact, so a nearly singular matrix is still inverted, with large elements.
    // NaN or infinite input that spoils the determinant also ends here.
    if (det == 0.0 || !std::isfinite(det)) return Zero();
    double k = 1.0 / det;
    auto a = [this](int r, int c) { return static_cast<double>((*this)(r, c)); };
    double b[4][4];
    // b is the adjugate, the transposed cofactors: its columns 0 and 1 use the c minors, columns 2
    // and 3 the s minors. For diag(2, 3, 4, 5), b[0][0] is 3 * 20 = 60, and 60 / 120 gives the
    // expected 1/2. Signs and indices depend on the suffix order in Minors, so change them
    // together.
    b[0][0] = a(1, 1) * n.c5 - a(1, 2) * n.c4 + a(1, 3) * n.c3;
    b[0][1] = -a(0, 1) * n.c5 + a(0, 2) * n.c4 - a(0, 3) * n.c3;
    b[0][2] = a(3, 1) * n.s5 - a(3, 2) * n.s4 + a(3, 3) * n.s3;
    b[0][3] = -a(2, 1) * n.s5 + a(2, 2) * n.s4 - a(2, 3) * n.s3;
    b[1][0] = -a(1, 0) * n.c5 + a(1, 2) * n.c2 - a(1, 3) * n.c1;
    b[1][1] = a(0, 0) * n.c5 - a(0, 2) * n.c2 + a(0, 3) * n.c1;
    b[1][2] = -a(3, 0) * n.s5 + a(3, 2) * n.s2 - a(3, 3) * n.s1;
    b[1][3] = a(2, 0) * n.s5 - a(2, 2) * n.s2 + a(2, 3) * n.s1;
    b[2][0] = a(1, 0) * n.c4 - a(1, 1) * n.c2 + a(1, 3) * n.c0;
    b[2][1] = -a(0, 0) * n.c4 + a(0, 1) * n.c2 - a(0, 3) * n.c0;
    b[2][2] = a(3, 0) * n.s4 - a(3, 1) * n.s2 + a(3, 3) * n.s0;
    b[2][3] = -a(2, 0) * n.s4 + a(2, 1) * n.s2 - a(2, 3) * n.s0;
    b[3][0] = -a(1, 0) * n.c3 + a(1, 1) * n.c1 - a(1, 2) * n.c0;
    b[3][1] = a(0, 0) * n.c3 - a(0, 1) * n.c1 + a(0, 2) * n.c0;
    b[3][2] = -a(3, 0) * n.s3 + a(3, 1) * n.s1 - a(3, 2) * n.s0;
    b[3][3] = a(2, 0) * n.s3 - a(2, 1) * n.s1 + a(2, 2) * n.s0;
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = static_cast<float>(b[row][col] * k);
    return r;
}

}  // namespace engine
