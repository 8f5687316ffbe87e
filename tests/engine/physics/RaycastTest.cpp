#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/CaseName.h"
#include "tests/support/FreshServices.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RaycastTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("PhysicsTest", [](Scene&) {});
        scene = world.scenes().LoadSceneNow("PhysicsTest");
        ASSERT_NE(scene, nullptr);
    }

    BoxCollider& AddBox(const std::string& name, Vector3 position, Vector3 size = {1.f, 1.f, 1.f},
                        int layer = 0) {
        GameObject& object = scene->CreateObject(name);
        object.transform().SetPosition(position);
        object.layer = layer;
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    PhysicsWorld& physics = services.physics;  // goes before the world; the colliders outlive it safely
    Scene* scene = nullptr;
    RaycastHit hit;
    const Ray alongZ{{0.f, 0.f, 0.f}, Vector3::Forward()};
};

TEST_F(RaycastTest, ReportsTheNearestOfSeveralBoxesWithPointAndNormal) {
    AddBox("Far", {0.f, 0.f, 20.f});
    BoxCollider& nearest = AddBox("Near", {0.f, 0.f, 5.f});
    AddBox("Middle", {0.f, 0.f, 10.f});
    AddBox("Behind", {0.f, 0.f, -5.f});
    AddBox("Aside", {3.f, 0.f, 2.f});

    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &nearest);
    EXPECT_EQ(&hit.transform(), &nearest.transform());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    ExpectNear(hit.point, {0.f, 0.f, 4.5f});
    ExpectNear(hit.normal, Vector3::Back());
}

TEST_F(RaycastTest, MissResetsTheHit) {
    AddBox("Aside", {3.f, 0.f, 5.f});
    hit.distance = 7.f;
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.f);
}

TEST_F(RaycastTest, LayerMaskExcludesBoxesOnOtherLayers) {
    const int stringLayer = Layers::Define("EnemyString");
    AddBox("NearDefault", {0.f, 0.f, 5.f}, {1.f, 1.f, 1.f}, 0);
    BoxCollider& string = AddBox("FarString", {0.f, 0.f, 10.f}, {1.f, 1.f, 1.f}, stringLayer);

    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf, Layers::GetMask({"EnemyString"})));
    EXPECT_EQ(hit.collider, &string);
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf, 0));
    EXPECT_TRUE(physics.Raycast(alongZ, hit, kInf, Layers::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "NearDefault");
}

struct TriggerCase {
    const char* name;
    bool isTrigger;
    QueryTriggerInteraction query;
    bool queriesHitTriggers;
    bool expectHit;
};

class RaycastTriggerTest : public RaycastTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RaycastTriggerTest, FollowsTheTriggerRule) {
    const TriggerCase& c = GetParam();
    AddBox("Box", {0.f, 0.f, 5.f}).isTrigger = c.isTrigger;
    physics.queriesHitTriggers = c.queriesHitTriggers;
    EXPECT_EQ(physics.Raycast(alongZ, hit, kInf, Layers::kAllLayers, c.query), c.expectHit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTriggerTest,
    ::testing::Values(
        TriggerCase{"TriggerHitWhenGlobalSaysSo", true, QueryTriggerInteraction::UseGlobal, true, true},
        TriggerCase{"TriggerMissedWhenGlobalSaysNot", true, QueryTriggerInteraction::UseGlobal, false, false},
        TriggerCase{"IgnoreMissesTrigger", true, QueryTriggerInteraction::Ignore, true, false},
        TriggerCase{"CollideHitsTriggerDespiteGlobal", true, QueryTriggerInteraction::Collide, false, true},
        TriggerCase{"IgnoreStillHitsSolid", false, QueryTriggerInteraction::Ignore, true, true},
        TriggerCase{"SolidHitWhateverTheGlobal", false, QueryTriggerInteraction::UseGlobal, false, true}),
    engine::testing::CaseName{});

TEST_F(RaycastTest, DisabledColliderAndInactiveObjectsAreNotHit) {
    BoxCollider& disabled = AddBox("Disabled", {0.f, 0.f, 3.f});
    GameObject& parent = scene->CreateObject("Parent");
    BoxCollider& underInactiveParent = AddBox("Child", {0.f, 0.f, 6.f});
    underInactiveParent.transform().SetParent(&parent.transform());
    BoxCollider& inactive = AddBox("Inactive", {0.f, 0.f, 9.f});
    BoxCollider& visible = AddBox("Visible", {0.f, 0.f, 12.f});

    disabled.SetEnabled(false);
    parent.SetActive(false);
    inactive.gameObject().SetActive(false);
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &visible);

    // Back on, each one counts again.
    inactive.gameObject().SetActive(true);
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &inactive);
    parent.SetActive(true);
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &underInactiveParent);
    disabled.SetEnabled(true);
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &disabled);
}

TEST_F(RaycastTest, MaximumDistanceLimitsTheHit) {
    AddBox("Box", {0.f, 0.f, 5.5f});  // front face at 5
    struct Case {
        float maxDistance;
        bool expectHit;
    };
    for (const Case& c : {Case{4.99f, false}, Case{5.f, true}, Case{200.f, true}, Case{kInf, true},
                          Case{0.f, false}, Case{-1.f, false}}) {
        SCOPED_TRACE(c.maxDistance);
        EXPECT_EQ(physics.Raycast(alongZ, hit, c.maxDistance), c.expectHit);
    }
}

TEST_F(RaycastTest, ThinRotatedBoxAlongADiagonalStringIsHitOnlyWhereTheStringIs) {
    // A string from a ground anchor up to a kite, with a box built along it the way enemy strings are.
    const Vector3 start{-2.f, 0.f, 100.f};
    const Vector3 end{4.f, 6.f, 130.f};
    GameObject& object = scene->CreateObject("Collider");
    object.transform().SetPosition((start + end) * 0.5f);
    object.transform().SetRotation(Quaternion::LookRotation(end - start, object.transform().up()));
    BoxCollider& string = object.AddComponent<BoxCollider>();
    string.size = {0.1f, 0.1f, Vector3::Distance(start, end)};

    // A player's string crossing it sideways at its middle (1, 3, 115).
    const Ray crossing{{-10.f, 3.f, 115.f}, Vector3::Right()};
    ASSERT_TRUE(physics.Raycast(crossing, hit, 50.f));
    EXPECT_EQ(hit.collider, &string);
    EXPECT_NEAR(hit.point.x, 1.f, 0.1f);
    EXPECT_NEAR(Vector3::Dot(hit.normal, (end - start).Normalized()), 0.f, 1e-4f);

    // Inside the string's bounding box but 10 units from the string itself: no hit.
    EXPECT_FALSE(physics.Raycast(Ray{{-10.f, 3.f, 105.f}, Vector3::Right()}, hit, 50.f));
    // Along its length, a ray from the anchor side meets the end face.
    const Vector3 along = (end - start).Normalized();
    ASSERT_TRUE(physics.Raycast(Ray{start - along, along}, hit, 50.f));
    EXPECT_NEAR(hit.distance, 1.f, 1e-3f);
}

TEST_F(RaycastTest, RayStartingInsideABoxPassesThroughItToTheNext) {
    AddBox("Around", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    BoxCollider& next = AddBox("Next", {0.f, 0.f, 5.f});

    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &next);
    // Alone, the surrounding box is never reported.
    next.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf));
}

TEST_F(RaycastTest, BoxFollowsItsObjectsScaleCentreAndParentChain) {
    GameObject& parent = scene->CreateObject("Parent");
    parent.transform().SetPosition({0.f, 0.f, 10.f});
    parent.transform().SetLocalScale({2.f, 2.f, 2.f});
    parent.transform().SetRotation(Quaternion::Euler(0.f, 90.f, 0.f));  // local +x points to world -z
    GameObject& child = parent.CreateChild("Box");
    BoxCollider& box = child.AddComponent<BoxCollider>();
    box.center = {1.f, 0.f, 0.f};  // 2 world units toward the origin, at world z = 8
    box.size = {1.f, 1.f, 1.f};    // 2 world units wide

    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_NEAR(hit.distance, 7.f, 1e-4f);
    ExpectNear(hit.normal, Vector3::Back());
    ExpectNear(box.worldCenter(), {0.f, 0.f, 8.f});
}

TEST_F(RaycastTest, DestroyedColliderIsForgotten) {
    BoxCollider& box = AddBox("Box", {0.f, 0.f, 5.f});
    EXPECT_EQ(physics.colliderCount(), 1u);
    Destroy(box.gameObject());
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf));
}

TEST_F(RaycastTest, StaticShortcutNormalisesTheDirectionAndRefusesAZeroOne) {
    AddBox("Box", {0.f, 0.f, 5.5f});
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), {0.f, 0.f, 40.f}, hit, 10.f));
    EXPECT_FLOAT_EQ(hit.distance, 5.f);
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero(), hit, 10.f));
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(physics.queriesHitTriggers);
}

TEST(PhysicsWithoutWorldTest, CastsHitNothingAndSayItOnce) {
    { PhysicsWorld gone; }  // a world that came and went: the absence is new
    CaptureSink log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0.f, 0.f, 0.f}, Vector3::Forward()}, hit, 10.f));
    EXPECT_FALSE(Physics::Raycast(Ray{{0.f, 0.f, 0.f}, Vector3::Forward()}, hit, 10.f));
    EXPECT_EQ(log.Count(LogLevel::Error, "Physics: no physics world exists; ray casts hit nothing"), 1);
}

}  // namespace
}  // namespace engine
