/*
 * Gives the maths tests comparisons that return a gtest AssertionResult, so a failure prints both
 * values. VecNear compares components, AnglesNear compares degrees by way of Mathf::DeltaAngle,
 * and SameRotation measures the turn between two quaternions.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::testing {

inline ::testing::AssertionResult VecNear(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// Each component the same angle in degrees (359.9999 is near 0).
inline ::testing::AssertionResult AnglesNear(Vector3 actual, Vector3 expected, float tolDeg) {
    if (std::fabs(Mathf::DeltaAngle(actual.x, expected.x)) <= tolDeg &&
        std::fabs(Mathf::DeltaAngle(actual.y, expected.y)) <= tolDeg &&
        std::fabs(Mathf::DeltaAngle(actual.z, expected.z)) <= tolDeg)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "angles (" << actual.x << ", " << actual.y << ", " << actual.z << ") vs expected ("
           << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are the same rotation), to within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tolDeg = 1e-3f) {
    // Dividing by both lengths allows quaternions that are not exactly unit length. Double matters
    // because one float rounding step next to 1 is worth about 0.04 degrees, well above the
    // default tolerance.
    auto len = [](Quaternion q) {
        return std::sqrt(double{q.x} * q.x + double{q.y} * q.y + double{q.z} * q.z + double{q.w} * q.w);
    };
    double d = std::fabs(double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z + double{a.w} * b.w) /
               (len(a) * len(b));
    // The dot is the cosine of half the angle, hence the factor 2. Rounding can push it just above
    // 1, where acos gives NaN, so it is capped.
    double angle = 2.0 * std::acos(std::min(d, 1.0)) * 180.0 / 3.14159265358979323846;
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees: (" << a.x << ", " << a.y << ", " << a.z << ", "
           << a.w << ") vs (" << b.x << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

}  // namespace engine::testing
