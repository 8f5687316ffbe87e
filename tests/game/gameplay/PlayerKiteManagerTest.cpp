/*
 * Feeds stick and string-button input to the player's kite and checks the pivot's swing, the
 * kite's roll, the string length and the hold animation. Input stays in force once set, so a test
 * sets it and then lets Tick run one frame or Run a span of time. The stick swings the pivot,
 * while the kite's local z is the string length, which in turn sets how fast the pivot swings. A
 * frame lasts a sixtieth of a second, hence the divisions by 60 in the expected steps.
 */
#include <gtest/gtest.h>

#include "game/gameplay/PlayerKiteManager.h"
#include "tests/game/gameplay/GameplayTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight::gameplaytest {
namespace {

constexpr float kAngleTolerance = 0.01f;

TEST_F(PlayerKiteTest, StartShowsTheChosenKiteAndColoursTheString) {
    Tick();
    EXPECT_EQ(manager->kiteRenderer->sprite, kiteLook);
    EXPECT_EQ(reelMat->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(manager->kiteString, string);
}

struct ClampCase {
    const char* name;
    engine::Vector2 stick;
    float pitch;
    float yaw;
};

class PivotClampTest : public PlayerKiteTest, public ::testing::WithParamInterface<ClampCase> {};

// Negative pitch points up, so the range is uneven: 45 degrees up but only 2 down, with 90 to
// either side in yaw. Each case moves one axis, and the other must stay at 0.
TEST_P(PivotClampTest, HoldingTheStickStopsThePivotAtItsLimit) {
    Move(GetParam().stick);
    Run(10.0);  // 400 degrees of swing at full stick: far past every limit
    EXPECT_NEAR(Pitch(), GetParam().pitch, kAngleTolerance);
    EXPECT_NEAR(Yaw(), GetParam().yaw, kAngleTolerance);
    EXPECT_NEAR(pivot->transform().eulerAngles().z, 0.f, kAngleTolerance);
}

INSTANTIATE_TEST_SUITE_P(Limits, PivotClampTest,
                         ::testing::Values(ClampCase{"Up", {0.f, 1.f}, -45.f, 0.f},
                                           ClampCase{"Down", {0.f, -1.f}, 2.f, 0.f},
                                           ClampCase{"Right", {1.f, 0.f}, 0.f, 90.f},
                                           ClampCase{"Left", {-1.f, 0.f}, 0.f, -90.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerKiteTest, PitchReportedAs350IsTakenAsMinus10BeforeTheStep) {
    // 350 and -10 degrees are the same rotation, but the angle read back may come as 350, which
    // has to be made signed before it is clamped.
    pivot->transform().SetRotation(engine::Quaternion::Euler(350.f, 0.f, 0.f));
    Move({0.f, -1.f});  // down: the step adds pitch
    Tick();
    // One frame of swing at full stick. The base speed is 40 degrees per second, and the string
    // length adds a boost that falls evenly from 0.5 at length 10 to 0 at length 65. At length 10
    // the step would be 40 * 1.5 / 60, which is 1 degree.
    const float step = 40.f * (1.f + 0.5f * (65.f - kStartLength) / 55.f) / 60.f;
    // Taken as 350 + step it would clamp to the lower limit of 2 degrees.
    EXPECT_NEAR(Pitch(), -10.f + step, kAngleTolerance);
}

TEST_F(PlayerKiteTest, PivotRollIsAlwaysResetWhenSteering) {
    // Starts with 15 degrees of roll, and both stick axes are pushed, so pitch and yaw change in
    // the same frame in which the roll must vanish.
    pivot->transform().SetRotation(engine::Quaternion::Euler(-10.f, 20.f, 15.f));
    Move({0.3f, 0.2f});
    Tick();
    // The signed form matters here: a tiny negative roll can be read as 359.99, which would look
    // far from 0.
    EXPECT_NEAR(PlayerKiteManager::GetSignedEulerAngles(pivot->transform().eulerAngles().z), 0.f,
                kAngleTolerance);
}

struct DeadZoneCase {
    const char* name;
    engine::Vector2 stick;
};

class DeadZoneTest : public PlayerKiteTest, public ::testing::WithParamInterface<DeadZoneCase> {};

TEST_P(DeadZoneTest, AVectorOfLengthExactlyTheDeadZoneCountsAsNoInput) {
    // Compared without tolerance on purpose. If a stick's length rounded to slightly more or less
    // than kDeadZone, the case would no longer sit on the boundary and would prove nothing about
    // it.
    ASSERT_EQ(GetParam().stick.Magnitude(), PlayerKiteManager::kDeadZone);
    kite->transform().SetLocalEulerAngles({0.f, 0.f, 40.f});
    Move(GetParam().stick);
    Run(0.1);
    EXPECT_EQ(pivot->transform().rotation(), engine::Quaternion::Identity());
    // The kite settles its roll at 180 degrees per second instead of turning toward the stick.
    EXPECT_NEAR(Roll(), 40.f - 18.f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Vectors, DeadZoneTest,
                         ::testing::Values(DeadZoneCase{"Right", {0.01f, 0.f}},
                                           DeadZoneCase{"Down", {0.f, -0.01f}},
                                           DeadZoneCase{"Diagonal", {0.006f, 0.008f}}),
                         engine::testing::CaseName{});

TEST_F(PlayerKiteTest, AVectorJustPastTheDeadZoneSteers) {
    Move({0.0101f, 0.f});
    Tick();
    EXPECT_GT(Yaw(), 0.f);
}

struct SpeedCase {
    const char* name;
    float length;
    // Added to the speed multiplier, not multiplied with it. For the middle length it is 0.5 * (65
    // - 37.5) / 55 = 0.25.
    float boost;
};

class SwingSpeedTest : public PlayerKiteTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SwingSpeedTest, AShorterStringSwingsFaster) {
    manager->movementSpeed = 40.f;
    manager->speedMultiplier = 1.5f;
    kite->transform().SetLocalPosition({0.f, 0.f, GetParam().length});
    // This stick has length 1, so its parts are plain shares of the full speed.
    Move({0.6f, -0.8f});
    Tick();
    const float speed = 40.f * (1.5f + GetParam().boost);
    EXPECT_NEAR(manager->currentMovementSpeed, speed, 1e-3f);
    // Pushing the stick down raises the pitch, so -0.8 becomes a positive step. In the middle case
    // the speed is 40 * 1.75 = 70, giving about 0.933 degrees of pitch and 0.7 of yaw in the
    // frame.
    EXPECT_NEAR(manager->pivotDeltaRotForMovement.x, 0.8f * speed / 60.f, 1e-4f);
    EXPECT_NEAR(manager->pivotDeltaRotForMovement.y, 0.6f * speed / 60.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Lengths, SwingSpeedTest,
                         ::testing::Values(SpeedCase{"Longest", 65.f, 0.f}, SpeedCase{"Middle", 37.5f, 0.25f},
                                           SpeedCase{"Shortest", 10.f, 0.5f}),
                         engine::testing::CaseName{});

TEST_F(PlayerKiteTest, KiteRollsItsTopTowardTheStick) {
    Move({1.f, 0.f});  // right: roll -90
    Run(1.0);
    EXPECT_NEAR(Roll(), -90.f, 0.1f);
}

struct LengthCase {
    const char* name;
    float start;
    bool release;
    bool pull;
    float expected;  // after one second at 8 units per second
};

class StringLengthTest : public PlayerKiteTest, public ::testing::WithParamInterface<LengthCase> {};

// Both ends of the range cut a move short: releasing from 60 would reach 68 but stops at 65, and
// pulling from 14 would reach 6 but stops at 10. With both buttons held, releasing wins and 30
// grows to 38.
TEST_P(StringLengthTest, StringButtonsChangeTheLengthWithinItsRange) {
    kite->transform().SetLocalPosition({0.f, 0.f, GetParam().start});
    manager->SetIsReleasing(GetParam().release);
    manager->SetIsGathering(GetParam().pull);
    Run(1.0);
    EXPECT_NEAR(Length(), GetParam().expected, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Holds, StringLengthTest,
                         ::testing::Values(LengthCase{"ReleaseAtLongest", 65.f, true, false, 65.f},
                                           LengthCase{"PullAtShortest", 10.f, false, true, 10.f},
                                           LengthCase{"Release", 30.f, true, false, 38.f},
                                           LengthCase{"Pull", 30.f, false, true, 22.f},
                                           LengthCase{"BothLengthen", 30.f, true, true, 38.f},
                                           LengthCase{"ReleaseStopsAtLongest", 60.f, true, false, 65.f},
                                           LengthCase{"PullStopsAtShortest", 14.f, false, true, 10.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerKiteTest, HoldingAStringButtonResetsTheRollThenPlaysTheHoldAnimation) {
    kite->transform().SetLocalEulerAngles({0.f, 0.f, 60.f});
    manager->SetIsGathering(true);
    // After 0.1 seconds the roll is still being reset, so the animator must wait. By 0.35 seconds
    // in all, the reset is over and the animation plays.
    Run(0.1);
    EXPECT_FALSE(animator->enabled());
    Run(0.25);
    EXPECT_NEAR(Roll(), 0.f, 0.1f);
    EXPECT_TRUE(animator->enabled());
    manager->SetIsGathering(false);
    // Checked without running a frame, so letting go has to switch the animator off at once,
    // inside the setter.
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(manager->isAnimating);
}

struct TapCase {
    const char* name;
    // Holds the setter of one button, so the same test body covers both pulling and releasing.
    void (PlayerKiteManager::*set)(bool);
};

class ShortTapTest : public PlayerKiteTest, public ::testing::WithParamInterface<TapCase> {};

// Let go before the roll reset ends: the animator must not come on when the reset completes.
TEST_P(ShortTapTest, LettingGoBeforeTheRollResetEndsKeepsTheAnimatorOff) {
    // NOTE: called through a local pointer: g++ 12's vptr check (the sanitizer presets) miscompiles
    // a member-function-pointer call on a member of a polymorphic fixture and calls nothing.
    PlayerKiteManager* const target = manager;
    const auto set = GetParam().set;
    kite->transform().SetLocalEulerAngles({0.f, 0.f, 60.f});
    (target->*set)(true);
    Run(0.1);
    (target->*set)(false);
    // Brings the time since the press to 0.6 seconds, well past the 0.35 within which an
    // uninterrupted hold has its animation running. A reset that still finished on its own would
    // show up here.
    Run(0.5);
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(manager->isAnimating);

    // The next hold starts its own reset and its animation as usual.
    (target->*set)(true);
    // Long enough for a full reset from 60 degrees, as in the hold test above, so the earlier tap
    // must not have left anything behind that blocks a new hold.
    Run(0.35);
    EXPECT_TRUE(animator->enabled());
}

INSTANTIATE_TEST_SUITE_P(Buttons, ShortTapTest,
                         ::testing::Values(TapCase{"Pull", &PlayerKiteManager::SetIsGathering},
                                           TapCase{"Release", &PlayerKiteManager::SetIsReleasing}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kitefight::gameplaytest
