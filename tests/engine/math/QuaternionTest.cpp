/*
 * Pins down the rotation conventions: Euler angles in degrees applied z, then x, then y, with the
 * right operand of a product acting first. Other tests lean on these rules, since
 * Quaternion::Euler supplies many of the expected rotations and SameRotation compares them without
 * regard to sign. Reading angles back gets special care at a pitch of plus or minus 90, where y
 * and z turn about the same line. After that come interpolation, limited steps towards a target,
 * and rotations built from directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "MathTestSupport.h"
#include "engine/math/Quaternion.h"
#include "tests/support/CaseName.h"

namespace engine {
namespace {

using testing::AnglesNear;
using testing::SameRotation;
using testing::VecNear;

// The same rotation with each component's sign flipped, used to check that interpolation, stepping
// and angles do not depend on which of the two is passed.
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

struct AxisCase {
    const char* name;
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class QuaternionEulerAxes : public ::testing::TestWithParam<AxisCase> {};

TEST_P(QuaternionEulerAxes, RotatesInTheEngineConventions) {
    const AxisCase& c = GetParam();
    EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.input, c.expected));
}

// AllThreeAxes step by step: the roll takes up to left, the pitch about the x axis leaves left
// alone, and the yaw takes left to forward.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, QuaternionEulerAxes,
    ::testing::Values(
        // Single axes: positive y turns forward to the right, positive x tips it down,
        // positive z turns up to the left.
        AxisCase{"YawTurnsForwardRight", {0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        AxisCase{"YawTurnsRightBack", {0, 90, 0}, Vector3::Right(), Vector3::Back()},
        AxisCase{"PitchTipsForwardDown", {90, 0, 0}, Vector3::Forward(), Vector3::Down()},
        AxisCase{"NegativePitchTipsForwardUp", {-90, 0, 0}, Vector3::Forward(), Vector3::Up()},
        AxisCase{"RollTurnsUpLeft", {0, 0, 90}, Vector3::Up(), Vector3::Left()},
        AxisCase{"NegativeRollTurnsUpRight", {0, 0, -90}, Vector3::Up(), Vector3::Right()},
        // Order z, then x, then y. Each of these would give another answer in any other order.
        AxisCase{"PitchThenYaw", {90, 90, 0}, Vector3::Forward(), Vector3::Down()},
        AxisCase{"RollThenYaw", {0, 90, 90}, Vector3::Up(), Vector3::Forward()},
        AxisCase{"RollThenPitch", {90, 0, 90}, Vector3::Up(), Vector3::Left()},
        AxisCase{"AllThreeAxes", {90, 90, 90}, Vector3::Up(), Vector3::Forward()}),
    engine::testing::CaseName{});

TEST(QuaternionTest, EulerComposesYThenXThenZ) {
    const Vector3 cases[] = {{10, 20, 30}, {-45, 170, 5}, {80, -100, 260}, {0, 0, 0}};
    for (Vector3 e : cases) {
        Quaternion expected = Quaternion::AngleAxis(e.y, Vector3::Up()) *
                              Quaternion::AngleAxis(e.x, Vector3::Right()) *
                              Quaternion::AngleAxis(e.z, Vector3::Forward());
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), expected)) << e.x << " " << e.y << " " << e.z;
    }
}

struct EulerReadCase {
    const char* name;
    Vector3 input;
    Vector3 expected;  // as read back
};

class QuaternionEulerRead : public ::testing::TestWithParam<EulerReadCase> {};

TEST_P(QuaternionEulerRead, ReadsBackInZeroTo360) {
    const EulerReadCase& c = GetParam();
    Vector3 e = Quaternion::Euler(c.input).EulerAngles();
    // AnglesNear ignores whole turns and would take -10 for 350, so the loop after it checks the
    // range itself.
    EXPECT_TRUE(AnglesNear(e, c.expected, 2e-3f));
    for (float v : {e.x, e.y, e.z}) {
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 360.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), Quaternion::Euler(c.input)));
}

// At a pitch of 90 the roll acts against the yaw, so y reads 30 - 40 = -10, shown as 350; at -90
// the two add up to 30 + 40 = 70. z is then reported as 0.
INSTANTIATE_TEST_SUITE_P(
    Quaternion, QuaternionEulerRead,
    ::testing::Values(EulerReadCase{"Identity", {0, 0, 0}, {0, 0, 0}},
                      EulerReadCase{"Positive", {10, 20, 30}, {10, 20, 30}},
                      // A pitch of -10 reads as 350, the form the pivot control expects.
                      EulerReadCase{"NegativePitchReadsAs350", {-10, 0, 0}, {350, 0, 0}},
                      EulerReadCase{"AllNegative", {-10, -20, -30}, {350, 340, 330}},
                      EulerReadCase{"MoreThanWholeTurns", {45, 370, 720}, {45, 10, 0}},
                      EulerReadCase{"NegativeYaw", {2, -90, 0}, {2, 270, 0}},
                      EulerReadCase{"NegativeHalfRoll", {0, 0, -180}, {0, 0, 180}},
                      // x beyond 90 is the same rotation as 180 - x with y and z turned half round.
                      EulerReadCase{"PitchBeyond90", {100, 0, 0}, {80, 180, 180}},
                      // Gimbal lock: the whole turn is reported in y.
                      EulerReadCase{"GimbalLock", {90, 30, 0}, {90, 30, 0}},
                      EulerReadCase{"GimbalLockWithRoll", {90, 30, 40}, {90, 350, 0}},
                      EulerReadCase{"NegativeGimbalLockWithRoll", {-90, 30, 40}, {270, 70, 0}}),
    engine::testing::CaseName{});

TEST(QuaternionTest, EulerReadBackAtGimbalLockPutsTheWholeTurnInY) {
    // Two poses given four ways: 450 wraps to 90, and -90 is the same pitch as 270.
    for (float x : {90.0f, -90.0f, 270.0f, 450.0f}) {
        for (int y = -180; y <= 180; y += 15) {
            for (int z = -180; z <= 180; z += 15) {
                Quaternion q = Quaternion::Euler(x, static_cast<float>(y), static_cast<float>(z));
                Vector3 e = q.EulerAngles();
                ASSERT_EQ(e.z, 0.0f) << x << " " << y << " " << z;
                ASSERT_NEAR(e.x, Mathf::Repeat(x, 360), 1e-3f);
                ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q)) << x << " " << y << " " << z;
            }
        }
    }
}

TEST(QuaternionTest, EulerReadBackOfTinyNegativeAnglesStaysBelow360) {
    // Adding 360 to -1e-7 or -1e-5 rounds to 360 in float, whose step there is about 3e-5, so a
    // plain wrap would leave the range; -1e-3 still lands below.
    for (float tiny : {-1e-7f, -1e-5f, -1e-3f}) {
        Vector3 e = Quaternion::Euler(tiny, tiny, tiny).EulerAngles();
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
    }
}

TEST(QuaternionTest, EulerRoundTripHoldsForAnyRotationIncludingNearGimbalLock) {
    // A fixed seed repeats the same draws on each run with the same standard library, so the index
    // in a failure message leads back to its case.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::uniform_real_distribution<float> nearLock(-0.01f, 0.01f);
    for (int i = 0; i < 3000; ++i) {
        // Braces evaluate their items left to right, so x, y and z are drawn in a set order; in a
        // function call the order would be open.
        Vector3 in{angle(rng), angle(rng), angle(rng)};
        if (i % 3 == 1) in.x = 90.0f + nearLock(rng);
        // 0.01 * 1e-3 is 1e-5 degrees, about one float step at 90 (7.6e-6), so x is -90 or a
        // direct neighbour of it, closer than the 0.01 allowed around +90.
        if (i % 3 == 2) in.x = -90.0f + nearLock(rng) * 1e-3f;
        Quaternion q = Quaternion::Euler(in);
        Vector3 e = q.EulerAngles();
        ASSERT_TRUE(e.x >= 0 && e.x < 360 && e.y >= 0 && e.y < 360 && e.z >= 0 && e.z < 360) << i;
        ASSERT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-3f)) << in.x << " " << in.y << " " << in.z;
    }
}

TEST(QuaternionTest, AngleAxisNormalisesTheAxisAndTreatsZeroAsIdentity) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    Quaternion none = Quaternion::AngleAxis(90, Vector3::Zero());
    EXPECT_TRUE(SameRotation(none, Quaternion::Identity(), 0.0f));
}

TEST(QuaternionTest, CompositionAppliesTheRightOperandFirst) {
    Quaternion a = Quaternion::Euler(0, 90, 0);
    Quaternion b = Quaternion::Euler(90, 0, 0);
    // b tips forward down; a's yaw leaves down alone. The other way round gives right.
    EXPECT_TRUE(VecNear((a * b) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(VecNear((b * a) * Vector3::Forward(), Vector3::Right()));
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(33, -71, 140);
    Vector3 v{1, -2, 3};
    EXPECT_TRUE(VecNear(q.Inverse() * (q * v), v));
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quaternion::Identity()));
}

TEST(QuaternionTest, AxesOfARotation) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(VecNear(q.Forward(), Vector3::Right()));
    EXPECT_TRUE(VecNear(q.Right(), Vector3::Back()));
    EXPECT_TRUE(VecNear(q.Up(), Vector3::Up()));
}

TEST(QuaternionTest, AngleBetweenRotationsIgnoresTheSign) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), 90.0f, 1e-3f);
    // Both arguments are one rotation stored with opposite signs. Their dot is -1, and if its sign
    // were kept the angle would come out as 360.
    EXPECT_FLOAT_EQ(Quaternion::Angle(q, Negated(q)), 0.0f);
}

TEST(QuaternionTest, EqualityIsApproximate) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    // Together the two checks place the tolerance between 0.01 and 1 degree; the repeated-steps
    // test below relies on it to see that the target is reached.
    EXPECT_TRUE(q == Quaternion::Euler(10, 20, 30.01f));
    EXPECT_TRUE(q != Quaternion::Euler(10, 20, 31));
}

TEST(QuaternionTest, SlerpClampsAndSlerpUnclampedExtrapolates) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 40, 0);
    // Fractions of a 40 degree turn: 0.25 gives 10, and unclamped 2.0 gives 80 and -0.5 gives -20.
    // The clamped form ends at the target for 2.0 and at the start for -1.0.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.25f), Quaternion::Euler(0, 10, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 2.0f), to));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, -1.0f), from));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2.0f), Quaternion::Euler(0, 80, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, -0.5f), Quaternion::Euler(0, -20, 0)));
}

TEST(QuaternionTest, InterpolationTakesTheShorterPath) {
    Quaternion from = Quaternion::Identity();
    Quaternion to = Negated(Quaternion::Euler(0, 90, 0));  // same rotation, other hemisphere
    // Without choosing the nearer sign the path would be the -270 degree way round, and halfway
    // would read -135 instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Lerp meets Slerp halfway by symmetry; at other fractions between the ends the two would
    // part.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    // From 170 to -170 is a 20 degree turn through 180, not 340 the long way.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0), 0.5f),
                     Quaternion::Euler(0, 180, 0)));
}

// ---- Rotate-towards rule ----

struct RotateTowardsCase {
    const char* name;
    float targetYaw;
    float maxStep;
    float expectedYaw;
};

class QuaternionRotateTowards : public ::testing::TestWithParam<RotateTowardsCase> {};

TEST_P(QuaternionRotateTowards, StepsByAtMostMaxStep) {
    const RotateTowardsCase& c = GetParam();
    Quaternion r =
        Quaternion::RotateTowards(Quaternion::Identity(), Quaternion::Euler(0, c.targetYaw, 0), c.maxStep);
    EXPECT_TRUE(SameRotation(r, Quaternion::Euler(0, c.expectedYaw, 0), 2e-3f));
}

// The expected yaw is the target times maxStep / angle: 30 / 90 of 90 is 30, and 45 / 120 of -120
// is -45. TinyAngle at 0.5 degrees has a dot of about 0.99999, below the snap threshold of
// 0.999999, so it takes a normal step.
INSTANTIATE_TEST_SUITE_P(Quaternion, QuaternionRotateTowards,
                         ::testing::Values(RotateTowardsCase{"PartWay", 90, 30, 30},
                                           RotateTowardsCase{"ExactlyTheWholeAngle", 90, 90, 90},
                                           RotateTowardsCase{"StepCappedAtTheTarget", 90, 200,
                                                             90},  // fraction capped at 1
                                           RotateTowardsCase{"NegativeTarget", -120, 45, -45},
                                           RotateTowardsCase{"ZeroStep", 90, 0, 0},
                                           // The fraction is not clamped below: a negative step turns away.
                                           RotateTowardsCase{"NegativeStepTurnsAway", 90, -30, -30},
                                           RotateTowardsCase{"TinyAngle", 0.5f, 0.1f, 0.1f}),
                         engine::testing::CaseName{});

TEST(QuaternionTest, RotateTowardsSnapsToTheTargetWhenWithinTheDotThreshold) {
    Quaternion from = Quaternion::Identity();
    // 0.1 degrees apart: dot = cos(0.05 deg) > 0.999999, so the target comes back as it is.
    Quaternion close = Quaternion::Euler(0, 0.1f, 0);
    // The step allows 0.001 degrees but the whole 0.1 is covered, and the components must match
    // exactly, which tells a returned target from an interpolated one.
    Quaternion r = Quaternion::RotateTowards(from, close, 0.001f);
    EXPECT_EQ(r.x, close.x);
    EXPECT_EQ(r.y, close.y);
    EXPECT_EQ(r.z, close.z);
    EXPECT_EQ(r.w, close.w);
    // 0.2 degrees apart is above the threshold: a normal limited step (a quarter of the way, to
    // within what the float target's own rounding allows at so small an angle).
    Quaternion farther = Quaternion::Euler(0, 0.2f, 0);
    Quaternion s = Quaternion::RotateTowards(from, farther, 0.05f);
    EXPECT_NEAR(s.y, Quaternion::Euler(0, 0.05f, 0).y, 1e-5f);
    EXPECT_LT(s.y, farther.y * 0.5f);
}

TEST(QuaternionTest, RotateTowardsWorksAcrossTheHemispheres) {
    // The negated target has a negative dot with the start; the step must still turn +30 and not
    // go the long way.
    Quaternion to = Negated(Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(
        SameRotation(Quaternion::RotateTowards(Quaternion::Identity(), to, 30), Quaternion::Euler(0, 30, 0)));
}

TEST(QuaternionTest, RotateTowardsReachesTheTargetInRepeatedSteps) {
    Quaternion current = Quaternion::Euler(0, 0, 170);
    Quaternion target = Quaternion::Euler(0, 0, -90);  // 100 degrees away through 180
    int steps = 0;
    // The comparison is approximate, so the loop ends once the two agree within its tolerance; the
    // limit of 100 makes a rule that never arrives fail instead of hang.
    while (current != target && steps < 100) {
        current = Quaternion::RotateTowards(current, target, 7.5f);
        ++steps;
    }
    // 13 steps cover 97.5 degrees and the 14th the last 2.5.
    EXPECT_EQ(steps, 14);  // ceil(100 / 7.5)
}

// ---- Look rotation ----

TEST(QuaternionTest, LookRotationOfZeroForwardIsIdentity) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity(), 0.0f));
    // The square of 1e-20 is 1e-40, below the smallest normal float, so such a vector is treated
    // like zero.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1e-20f, 0, 0}), Quaternion::Identity(), 0.0f));
}

struct LookCase {
    const char* name;
    Vector3 forward;
    Vector3 up;
};

class QuaternionLookRotation : public ::testing::TestWithParam<LookCase> {};

TEST_P(QuaternionLookRotation, ForwardMatchesAndUpLeansToTheHint) {
    const LookCase& c = GetParam();
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_NEAR(std::sqrt(Quaternion::Dot(q, q)), 1.0f, 1e-5f);
    EXPECT_TRUE(VecNear(q.Forward(), c.forward.Normalized()));
    Vector3 up = q.Up();
    EXPECT_NEAR(Vector3::Dot(up, q.Forward()), 0.0f, 1e-5f);
    // The up axis lies in the plane of forward and the hint, on the hint's side.
    EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.up, c.forward).Normalized()), 0.0f, 1e-5f);
    // The plane check alone would also pass for an up axis pointing the opposite way, so the sign
    // is checked as well.
    EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
}

// No hint here is parallel to its forward: up would then be at right angles to the hint and the
// side check could not hold. Those cases have a test of their own below. In
// ScaledForwardTiltedHint the forward part of (0, 1, 1) drops out, leaving up at (0, 1, 0).
INSTANTIATE_TEST_SUITE_P(
    Quaternion, QuaternionLookRotation,
    ::testing::Values(LookCase{"Forward", {0, 0, 1}, {0, 1, 0}},
                      LookCase{"ScaledForwardTiltedHint", {0, 0, 5}, {0, 1, 1}},
                      LookCase{"Right", {1, 0, 0}, {0, 1, 0}}, LookCase{"Back", {0, 0, -1}, {0, 1, 0}},
                      LookCase{"Oblique", {1, 2, 3}, {0, 1, 0}},
                      LookCase{"ObliqueBehind", {-3, -1, 0.5f}, {0, 1, 0}},
                      LookCase{"ForwardWithSidewaysHint", {0, 0, 1}, {1, 0, 0}},
                      LookCase{"SteeplyDownWithForwardHint", {0.2f, -0.9f, 0.1f}, {0, 0, 1}}),
    engine::testing::CaseName{});

TEST(QuaternionTest, LookRotationMatchesTheEulerTurns) {
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0)));
    // Forward stays as it is and up goes to left, which is what a roll of +90 does.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Forward(), Vector3::Left()),
                             Quaternion::Euler(0, 0, 90)));
}

TEST(QuaternionTest, LookRotationAlongTheUpHintStillFacesForward) {
    // Each hint is parallel, opposite or zero, so its cross product with forward is zero and up
    // must come from elsewhere. The loop asks just for a finite result that faces forward and
    // leaves the roll open.
    const LookCase cases[] = {{"Up", {0, 1, 0}, {0, 1, 0}},
                              {"Down", {0, -3, 0}, {0, 1, 0}},
                              {"ForwardAlongHint", {0, 0, 1}, {0, 0, 2}},
                              {"AgainstHint", {0, 0, -1}, {0, 0, 1}},
                              {"ZeroHint", {1, 0, 0}, Vector3::Zero()}};
    for (const LookCase& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
        EXPECT_TRUE(VecNear(q.Forward(), c.forward.Normalized())) << c.name;
    }
    // Looking straight up tips the forward axis up without any roll or yaw.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionOntoAnother) {
    const Vector3 dirs[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 2, 3}, {-1, 0.5f, 0}};
    for (Vector3 a : dirs) {
        for (Vector3 b : dirs) {
            EXPECT_TRUE(VecNear(Quaternion::FromToRotation(a, b) * a.Normalized(), b.Normalized()));
        }
        // Opposite directions have a zero cross product, which gives no axis. A half turn about
        // any axis at right angles will do, and the check accepts whichever is chosen.
        EXPECT_TRUE(VecNear(Quaternion::FromToRotation(a, -a) * a.Normalized(), -a.Normalized()));
    }
}

}  // namespace
}  // namespace engine
