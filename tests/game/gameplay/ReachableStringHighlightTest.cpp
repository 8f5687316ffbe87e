#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/gameplay/ReachableStringHighlight.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace kitefight::gameplaytest {
namespace {

using engine::Vector3;

// Hand at the origin, the string pointing along +z by default (yaw 0, pitch 0).
struct ReachCase {
    std::string name;
    float length;
    Vector3 anchor, top;
    bool reachable;
};

class CanReachTest : public ::testing::TestWithParam<ReachCase> {};

// A one-point string 10 ahead of the hand at an elevation and a yaw, in degrees.
Vector3 PointAt(float elevation, float yaw) {
    const float e = elevation * 3.14159265f / 180.f;
    const float y = yaw * 3.14159265f / 180.f;
    return {10.f * std::cos(e) * std::sin(y), 10.f * std::sin(e), 10.f * std::cos(e) * std::cos(y)};
}

TEST_P(CanReachTest, ReachesAPointWithinTheLengthInADirectionThePivotAllows) {
    const ReachCase& c = GetParam();
    EXPECT_EQ(ReachableStringHighlight::CanReach({0.f, 0.f, 0.f}, c.length, c.anchor, c.top), c.reachable);
}

INSTANTIATE_TEST_SUITE_P(
    Strings, CanReachTest,
    ::testing::Values(
        ReachCase{"UprightAheadWithinLength", 30.f, {5.f, -5.f, 20.f}, {5.f, 40.f, 20.f}, true},
        ReachCase{"UprightAheadBeyondLength", 15.f, {5.f, -5.f, 20.f}, {5.f, 40.f, 20.f}, false},
        // Its nearest point, the anchor, 20 straight ahead: half a unit either side of the length.
        ReachCase{"NearestPointJustWithinTheLength", 20.5f, {0.f, 0.f, 20.f}, {0.f, 30.f, 20.f}, true},
        ReachCase{"NearestPointJustBeyondTheLength", 19.5f, {0.f, 0.f, 20.f}, {0.f, 30.f, 20.f}, false},
        // Within the length only where it is steeper than the pivot can raise the string.
        ReachCase{"CloseOnlyAboveTheSteepestPitch", 30.f, {0.f, 15.f, 10.f}, {0.f, 25.f, 10.f}, false},
        // Within the length only below the lowest pitch: 20 ahead and 5 down is 14 degrees down.
        ReachCase{"CloseOnlyBelowTheLowestPitch", 30.f, {0.f, -10.f, 20.f}, {0.f, -5.f, 20.f}, false},
        ReachCase{"FarToTheSideWithinTheYawLimit", 40.f, {-35.f, 0.f, 2.f}, {-35.f, 30.f, 2.f}, true},
        ReachCase{"BehindThePlayer", 40.f, {0.f, 0.f, -20.f}, {0.f, 30.f, -20.f}, false},
        // Right at the limits: a twentieth of a degree, and a two-hundredth, either side of each.
        ReachCase{"JustUnderTheSteepestPitch", 20.f, PointAt(44.95f, 0.f), PointAt(44.95f, 0.f), true},
        ReachCase{"JustOverTheSteepestPitch", 20.f, PointAt(45.05f, 0.f), PointAt(45.05f, 0.f), false},
        ReachCase{"HairUnderTheSteepestPitch", 20.f, PointAt(44.995f, 0.f), PointAt(44.995f, 0.f), true},
        ReachCase{"HairOverTheSteepestPitch", 20.f, PointAt(45.005f, 0.f), PointAt(45.005f, 0.f), false},
        ReachCase{"JustOverTheLowestPitch", 20.f, PointAt(-1.95f, 0.f), PointAt(-1.95f, 0.f), true},
        ReachCase{"JustUnderTheLowestPitch", 20.f, PointAt(-2.05f, 0.f), PointAt(-2.05f, 0.f), false},
        ReachCase{"JustWithinTheYawLimit", 20.f, PointAt(10.f, -89.95f), PointAt(10.f, -89.95f), true},
        ReachCase{"JustBeyondTheYawLimit", 20.f, PointAt(10.f, 90.05f), PointAt(10.f, 90.05f), false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return info.param.name; });

class ReachableStringHighlightTest : public PlayerKiteTest {
protected:
    ReachableStringHighlightTest() {
        plain = &world.assets().Create<engine::Material>("PlainString");
        glow = &world.assets().Create<engine::Material>("GlowString");
        highlight = &pivot->AddComponent<ReachableStringHighlight>();
        highlight->playerString = string;
        highlight->plainMaterial = plain;
        highlight->reachableMaterial = glow;
    }
    const engine::LineRenderer& LineOf(EnemyKite& enemy) const {
        return *enemy.gameObject().GetComponent<EnemyKiteString>()->lineRenderer;
    }

    engine::Material* plain = nullptr;
    engine::Material* glow = nullptr;
    ReachableStringHighlight* highlight = nullptr;
};

TEST_F(ReachableStringHighlightTest, OnlyStringsWithinTheCurrentLengthGlowAndTheyFollowTheLength) {
    // Beside the string's own line, so that neither is crossed.
    EnemyKite& near = PlaceEnemy({6.f, 30.f, 20.f}, {6.f, -1.f, 20.f});
    EnemyKite& far = PlaceEnemy({-6.f, 30.f, 50.f}, {-6.f, -1.f, 50.f});
    Tick();
    EXPECT_EQ(LineOf(near).material, glow);
    EXPECT_GT(LineOf(near).widthMultiplier, 1.f);
    EXPECT_EQ(LineOf(far).material, plain);
    EXPECT_FLOAT_EQ(LineOf(far).widthMultiplier, 1.f);

    kite->transform().SetLocalPosition({0.f, 0.f, 60.f});
    Tick();
    EXPECT_EQ(LineOf(far).material, glow);

    kite->transform().SetLocalPosition({0.f, 0.f, 12.f});
    Tick();
    EXPECT_EQ(LineOf(near).material, plain);
    EXPECT_EQ(LineOf(far).material, plain);
}

TEST_F(ReachableStringHighlightTest, NoStringGlowsWhileAFightIsOnNorOnceTheEnemyIsFought) {
    EnemyKite& near = PlaceEnemy({6.f, 30.f, 20.f}, {6.f, -1.f, 20.f});
    EnemyKite& other = PlaceEnemy({-6.f, 30.f, 20.f}, {-6.f, -1.f, 20.f});
    Tick();
    ASSERT_EQ(LineOf(near).material, glow);
    manager->AnouncePeechaStart(&near);
    string->isPeechaStarted = true;
    Tick();
    EXPECT_EQ(LineOf(other).material, plain);
    Run(1.1);  // the fight begins: the fought enemy's box is off
    string->isPeechaStarted = false;
    Tick();
    EXPECT_EQ(LineOf(near).material, plain);
    EXPECT_EQ(LineOf(other).material, glow);
}

}  // namespace
}  // namespace kitefight::gameplaytest
