#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/BoxCollider.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace kitefight::gameplaytest {
namespace {

// One enemy as the level places it, on the right. Angles are read signed, in (-180, 180].
class EnemyKiteTest : public GameplayTest {
protected:
    EnemyKiteTest() : enemy(PlaceEnemy({3.f, 6.1f, 130.f}, {3.f, 0.f, 95.f})) {
        Tick();  // it starts: the sway begins
    }

    static float Signed(float degrees) { return degrees > 180.f ? degrees - 360.f : degrees; }
    engine::Vector3 Angles() const {
        const engine::Vector3 e = enemy.kiteTransform->localEulerAngles();
        return {Signed(e.x), Signed(e.y), Signed(e.z)};
    }
    engine::Vector3 KiteAt() const { return enemy.kiteTransform->position(); }
    const engine::LineRenderer& Line() const { return *enemy.enemyKiteString->lineRenderer; }

    // One frame's worth of a steady turn of `degrees` per `seconds`, with room for rounding.
    static float FrameStep(float degrees, float seconds) {
        return std::abs(degrees) / seconds * static_cast<float>(kFrame) + 0.05f;
    }

    EnemyKite& enemy;
};

// One turn in two seconds, the negative way about the kite's own forward axis, as the player's kite.
constexpr double kSpinDegreesPerSecond = -180.0;
// A fighting enemy drifts on at this many units a second.
constexpr double kDriftPerSecond = 2.5;

// A frame's slack on either side: where in its first frame the sway starts is the tween service's affair.
constexpr float kOneFrameOfSway = 0.5f;

TEST_F(EnemyKiteTest, AnIdleEnemySwaysToAndFroAndStaysWhereItIs) {
    const engine::Vector3 at = KiteAt();
    float previousYaw = Angles().y;
    float largestStep = 0.f;
    for (int frame = 1; frame <= 180; ++frame) {
        Tick();
        const engine::Vector3 angles = Angles();
        largestStep = std::max(largestStep, std::abs(angles.y - previousYaw));
        previousYaw = angles.y;
        ASSERT_GE(angles.y, EnemyKite::kSwayYaw - 0.01f) << "frame " << frame;
        ASSERT_LE(angles.y, 0.01f) << "frame " << frame;
        ASSERT_NEAR(angles.x, 0.f, 0.01f) << "frame " << frame;
        ASSERT_NEAR(angles.z, 0.f, 0.01f) << "frame " << frame;
        // Out to the sway's end in its first second, back in the next, out again in the third.
        if (frame == 60 || frame == 180) {
            EXPECT_NEAR(angles.y, EnemyKite::kSwayYaw, kOneFrameOfSway) << "frame " << frame;
        }
        if (frame == 120) {
            EXPECT_NEAR(angles.y, 0.f, kOneFrameOfSway) << "frame " << frame;
        }
    }
    EXPECT_LE(largestStep, FrameStep(EnemyKite::kSwayYaw, EnemyKite::kSwaySeconds))
        << "the sway turns back, it never jumps back";
    EXPECT_EQ(KiteAt(), at) << "an idle enemy does not drift";
}

TEST_F(EnemyKiteTest, AFightStopsTheSwayWhereItStandsAndSpinsAndDriftsTheKiteSteadily) {
    Run(0.5);
    enemy.StartPeecha();
    const float yaw = Angles().y;
    ASSERT_LT(yaw, -5.f);
    ASSERT_GT(yaw, -20.f);
    EXPECT_TRUE(enemy.isPeechaStarted);
    EXPECT_FALSE(enemy.enemyKiteString->col->enabled());

    const engine::Vector3 lineEndAtStart = Line().GetPosition(1);
    float previousRoll = Angles().z;
    engine::Vector3 previousAt = KiteAt();
    for (int frame = 1; frame <= 150; ++frame) {
        Tick();
        const engine::Vector3 angles = Angles();
        ASSERT_NEAR(angles.y, yaw, 0.05f) << "frame " << frame;
        // The spin turns one way only, at one speed, round and round.
        float turned = angles.z - previousRoll;
        if (turned > 180.f) turned -= 360.f;
        ASSERT_LT(turned, 0.f) << "frame " << frame;
        ASSERT_NEAR(turned, kSpinDegreesPerSecond * kFrame, 0.05f) << "frame " << frame;
        previousRoll = angles.z;
        ASSERT_NEAR(engine::Vector3::Distance(KiteAt(), previousAt), kDriftPerSecond * kFrame, 1e-3f)
            << "frame " << frame;
        previousAt = KiteAt();
    }
    EXPECT_NEAR(Angles().z, -90.f, 0.5f) << "two and a half seconds: one turn and a quarter";
    // Drawn in the frame's update, before the spin turns the kite on: a frame behind at most.
    EXPECT_GT(engine::Vector3::Distance(Line().GetPosition(1), lineEndAtStart), 5.f);
    EXPECT_LT(
        engine::Vector3::Distance(Line().GetPosition(1), enemy.enemyKiteString->stringEndPoint->position()),
        0.1f)
        << "the string's end follows the drifting kite";
    EXPECT_EQ(Line().GetPosition(0), (engine::Vector3{3.f, 0.f, 95.f})) << "its anchor stays on the ground";
}

TEST_F(EnemyKiteTest, ACutKiteStopsDriftingAndFallsStraightDownThenGoes) {
    enemy.StartPeecha();
    Run(0.5);
    enemy.CutKite();
    EXPECT_FALSE(enemy.isPeechaStarted);
    const engine::Vector3 from = KiteAt();
    ASSERT_GT(from.y, 1.f);
    const engine::Vector3 stringEndAtCut = Line().GetPosition(1);
    Run(0.75);
    EXPECT_NEAR(KiteAt().x, from.x, 1e-3f);
    EXPECT_NEAR(KiteAt().z, from.z, 1e-3f);
    EXPECT_NEAR(KiteAt().y, from.y / 2.f, 0.1f) << "halfway down, at an even pace";
    EXPECT_FALSE(Line().enabled());
    EXPECT_EQ(Line().GetPosition(1), stringEndAtCut) << "the hidden string is left where it was cut";
    EXPECT_TRUE(enemy.gameObject().activeSelf());
    Run(0.8);
    EXPECT_NEAR(KiteAt().y, 0.f, 1e-4f);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
}

}  // namespace
}  // namespace kitefight::gameplaytest
