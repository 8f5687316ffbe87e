/*
 * Checks scalar maths, smooth damping, vectors, colours and rectangles against results worked out
 * by hand. Tables drive the cases that share one rule, and the rest are single tests. The damping
 * tests step at 1/60 second and pass the velocity by reference, so the output of one call feeds
 * the next and each run needs its own starting position and velocity. A reached target is expected
 * exactly, while tolerances are used where rounding builds up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MathTestSupport.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using testing::VecNear;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kDt = 1.0f / 60.0f;

// ---- Mathf ----

struct AngleCase {
    const char* name;
    float a, b, expected;
};

class MathfDeltaAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(MathfDeltaAngle, IsTheShortestSignedTurn) {
    const AngleCase& c = GetParam();
    EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f);
}

// The turn is b - a brought into (-180, 180] by whole turns: 350 to 10 is -340, plus 360 gives 20,
// and 0 to 181 becomes -179. The open lower end is why 0 to -180 reads as 180.
INSTANTIATE_TEST_SUITE_P(
    Mathf, MathfDeltaAngle,
    ::testing::Values(AngleCase{"ForwardAcrossZero", 350, 10, 20}, AngleCase{"BackAcrossZero", 10, 350, -20},
                      AngleCase{"HalfTurnReadsPositive", 0, 180, 180},
                      AngleCase{"MinusHalfTurnReadsPositive", 0, -180, 180},
                      AngleCase{"MoreThanATurn", 0, 540, 180}, AngleCase{"WholeTurnsBehind", -720, 45, 45},
                      AngleCase{"Same", 90, 90, 0}, AngleCase{"JustPastHalfTurnGoesBack", 0, 181, -179}),
    engine::testing::CaseName{});

TEST(MathfTest, RepeatWrapsIntoTheHalfOpenRange) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Mathf::Repeat(360, 360), 0);
    // A tiny negative value rounds to 360 in float; it must still land inside [0, 360).
    float r = Mathf::Repeat(-1e-6f, 360);
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
}

TEST(MathfTest, LerpsAndInverseLerp) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 1.5f), 4);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 10), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3, 3, 3), 0);  // empty range, no division by zero
}

TEST(MathfTest, MoveTowardsStopsOnTheTarget) {
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // A gap of 0.5 passes here because it is just 5e-7 of the value, while 0.001 beside 1 is
    // refused. Near zero a relative bound shrinks to nothing, so accepting 1e-7 against 0 needs an
    // absolute floor.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-7f));
}

// ---- Smooth damp ----

TEST(MathfTest, SmoothDampUsesAMinimumSmoothingTime) {
    for (float smoothTime : {0.0f, -1.0f, 1e-9f}) {
        float v1 = 0, v2 = 0;
        float a = Mathf::SmoothDamp(0, 10, v1, smoothTime, kInf, kDt);
        // 0.0001 is the floor: zero, negative and smaller times must give the same position and
        // velocity as this call.
        float b = Mathf::SmoothDamp(0, 10, v2, 0.0001f, kInf, kDt);
        EXPECT_TRUE(std::isfinite(a));
        EXPECT_FLOAT_EQ(a, b) << smoothTime;
        EXPECT_FLOAT_EQ(v1, v2) << smoothTime;
    }
}

struct DampCase {
    const char* name;
    float current, target, velocity, smoothTime;
};

class MathfSmoothDampNoOvershoot : public ::testing::TestWithParam<DampCase> {};

TEST_P(MathfSmoothDampNoOvershoot, NeverPassesTheTarget) {
    const DampCase& c = GetParam();
    float x = c.current, v = c.velocity;
    // Sign of the approach: multiplying by it makes a positive product mean past the target,
    // whether x comes from below or above.
    const float side = c.target > c.current ? 1.0f : -1.0f;
    for (int i = 0; i < 600; ++i) {
        x = Mathf::SmoothDamp(x, c.target, v, c.smoothTime, kInf, kDt);
        ASSERT_LE((x - c.target) * side, 0.0f) << "step " << i;
        // Once on the target the velocity must be zero too, or the next step could carry x off
        // again.
        if (x == c.target) {
            EXPECT_EQ(v, 0.0f);
            return;
        }
    }
    EXPECT_NEAR(x, c.target, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Mathf, MathfSmoothDampNoOvershoot,
                         ::testing::Values(DampCase{"FlungAtTheTarget", 0, 1, 100, 0.3f},
                                           DampCase{"FlungAtTheTargetFromAbove", 5, 1, -100, 0.3f},
                                           DampCase{"MinimumSmoothingTime", 0, 1, 0, 0.0001f},
                                           DampCase{"ShortSmoothingTime", 0, 10, 0, 0.05f},
                                           DampCase{"NegativeValues", -3, -2, 0, 1.0f}),
                         engine::testing::CaseName{});

TEST(MathfTest, SmoothDampConvergesAndHonoursTheSpeedLimit) {
    float x = 0, v = 0;
    for (int i = 0; i < 120; ++i) x = Mathf::SmoothDamp(x, 10, v, 0.3f, kInf, kDt);
    EXPECT_NEAR(x, 10, 0.05f);  // two seconds is several smoothing times

    // Both are reset, since SmoothDamp keeps its state between calls in v and the second run has
    // to start from rest.
    x = 0;
    v = 0;
    float maxStep = 0;
    for (int i = 0; i < 60; ++i) {
        float next = Mathf::SmoothDamp(x, 100, v, 0.1f, 5.0f, kDt);
        maxStep = std::max(maxStep, next - x);
        x = next;
    }
    EXPECT_LE(maxStep / kDt, 5.0f * 1.01f);
    EXPECT_NEAR(x, 5.0f, 0.5f);  // one second at the capped speed
}

TEST(MathfTest, SmoothDampWithNoTimeStepStaysPut) {
    float v = 2;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(3, 10, v, 0.3f, kInf, 0.0f), 3);
}

TEST(VectorTest, SmoothDampMovesStraightAndNeverOvershoots) {
    Vector3 target{3, -4, 12};  // length 13
    Vector3 x{}, v{};
    for (int i = 0; i < 200; ++i) {
        x = Vector3::SmoothDamp(x, target, v, 0.05f, kDt);
        // x starts at the origin, so the path runs along target itself; a positive dot would mean
        // x lies beyond the end point.
        ASSERT_LE(Vector3::Dot(x - target, target), 0.0f) << "step " << i;
        // The cross product is zero while x stays on the line from the origin to target, so this
        // catches axes damped at different rates.
        ASSERT_TRUE(VecNear(Vector3::Cross(x, target), Vector3::Zero(), 1e-4f));
    }
    EXPECT_TRUE(VecNear(x, target, 1e-3f));

    // A speed of 100 over 1/60 second is about 1.67, past the target at 1, so the step must end on
    // it and clear the velocity.
    Vector3 y{}, w{100, 0, 0};
    y = Vector3::SmoothDamp(y, {1, 0, 0}, w, 0.3f, kInf, kDt);  // flung past
    EXPECT_EQ(y, (Vector3{1, 0, 0}));
    EXPECT_EQ(w, Vector3::Zero());
}

TEST(VectorTest, SmoothDampCapsTheSpeedByLength) {
    Vector3 x{}, v{};
    float maxSpeed = 0;
    for (int i = 0; i < 30; ++i) {
        // The diagonal target tells a limit on length from one on each axis: 2 on both x and y
        // would make a speed of about 2.83.
        Vector3 next = Vector3::SmoothDamp(x, {100, 100, 0}, v, 0.1f, 2.0f, kDt);
        maxSpeed = std::max(maxSpeed, Vector3::Distance(next, x) / kDt);
        x = next;
    }
    EXPECT_LE(maxSpeed, 2.0f * 1.01f);
    Vector3 v1{}, v2{};
    Vector3 a = Vector3::SmoothDamp({}, {1, 2, 3}, v1, -5.0f, kDt);  // smoothing time raised to the minimum
    Vector3 b = Vector3::SmoothDamp({}, {1, 2, 3}, v2, 0.0001f, kDt);
    EXPECT_EQ(a, b);
    EXPECT_EQ(v1, v2);
}

// ---- Vectors ----

struct CrossCase {
    const char* name;
    Vector3 a, b, expected;
};

class VectorCross : public ::testing::TestWithParam<CrossCase> {};

TEST_P(VectorCross, IsLeftHanded) {
    const CrossCase& c = GetParam();
    EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected);
    EXPECT_EQ(Vector3::Cross(c.b, c.a), -c.expected);
}

// General by components: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3). With x right, y up and z
// forward, right cross up gives forward, which makes the axes left-handed.
INSTANTIATE_TEST_SUITE_P(
    Vector, VectorCross,
    ::testing::Values(CrossCase{"RightUp", Vector3::Right(), Vector3::Up(), Vector3::Forward()},
                      CrossCase{"UpForward", Vector3::Up(), Vector3::Forward(), Vector3::Right()},
                      CrossCase{"ForwardRight", Vector3::Forward(), Vector3::Right(), Vector3::Up()},
                      CrossCase{"Parallel", {2, 0, 0}, {2, 0, 0}, Vector3::Zero()},
                      CrossCase{"General", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}}),
    engine::testing::CaseName{});

TEST(VectorTest, NormalizedLeavesZeroAndTinyVectorsAtZero) {
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_EQ((Vector3{1e-6f, 0, 0}).Normalized(), Vector3::Zero());
    EXPECT_TRUE(VecNear((Vector3{0, 3, 4}).Normalized(), {0, 0.6f, 0.8f}));
    EXPECT_EQ(Vector2::Zero().Normalized(), Vector2::Zero());
    Vector2 n = Vector2{-3, 4}.Normalized();
    EXPECT_FLOAT_EQ(n.x, -0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
}

TEST(VectorTest, MoveTowardsLerpAndScale) {
    EXPECT_TRUE(VecNear(Vector3::MoveTowards({}, {10, 0, 0}, 4), {4, 0, 0}));
    EXPECT_EQ(Vector3::MoveTowards({}, {1, 1, 0}, 4), (Vector3{1, 1, 0}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2.0f), (Vector3{2, 4, 6}));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -0.5f), (Vector3{-1, -2, -3}));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {4, 5, 6}), (Vector3{4, 10, 18}));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
    EXPECT_EQ(Vector3::FromXY({7, 8}), (Vector3{7, 8, 0}));
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Forward(), Vector3::Right()), 90.0f);
    // A zero vector has no direction; the angle is defined as 0 instead of coming out as NaN.
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Right()), 0.0f);
}

// ---- Colour ----

TEST(ColorTest, BytesAreClampedAndRounded) {
    // Red is the top byte and alpha the lowest; 0.5 * 255 = 127.5 rounds up to 128, which is 0x80.
    EXPECT_EQ((Color{1, 0, 0.5f, 1}).ToRGBA8(), 0xFF0080FFu);
    EXPECT_EQ((Color{-1, 2, 0.2f, 0}).ToRGBA8(), 0x00FF3300u);
    // NaN has to be caught before the conversion, as casting it to an integer is undefined in C++.
    EXPECT_EQ((Color{std::nanf(""), 1, 1, 1}).r8(), 0);
    for (int i = 0; i < 256; ++i) {
        auto b = static_cast<std::uint8_t>(i);
        Color c = Color::FromRGBA8(b, b, b, b);
        ASSERT_EQ(c.r8(), b);
        ASSERT_EQ(c.a8(), b);
    }
    EXPECT_EQ(Color::FromRGBA8(0x11223344u), Color::FromRGBA8(0x11, 0x22, 0x33, 0x44));
}

TEST(ColorTest, LerpClampsAndLerpUnclampedDoesNot) {
    Color a = Color::Black(), b = Color::White();
    EXPECT_EQ(Color::Lerp(a, b, 2.0f), b);
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), (Color{0.5f, 0.5f, 0.5f, 1}));
    // Starts from Clear so that alpha runs from 0 to 2 as well; from Black it would stay at 1.
    EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), b, 2.0f), (Color{2, 2, 2, 2}));
}

// ---- Rect ----

TEST(MathRectTest, ContainsIncludesTheMinimumEdgesOnly) {
    // Position and size, so the far edges are x = 110 and y = 70, and points on those are outside.
    Rect r{10, 20, 100, 50};
    EXPECT_TRUE(r.Contains({10, 20}));
    EXPECT_TRUE(r.Contains({109.9f, 69.9f}));
    EXPECT_FALSE(r.Contains({110, 30}));
    EXPECT_FALSE(r.Contains({50, 70}));
    EXPECT_FALSE(r.Contains({9.9f, 30}));
    EXPECT_EQ(r.Center(), (Vector2{60, 45}));
    // Negative sizes reach back from (110, 70) to (10, 20), so xMin and yMax have to sort the two
    // edges.
    Rect flipped{110, 70, -100, -50};  // same area given from the other corner
    EXPECT_TRUE(flipped.Contains({10, 20}));
    EXPECT_FLOAT_EQ(flipped.xMin(), 10);
    EXPECT_FLOAT_EQ(flipped.yMax(), 70);
}

}  // namespace
}  // namespace engine
