/*
 * Casts rays at box colliders and checks which box is reported, with its distance, point and
 * normal. The fixture loads an empty scene; tests add boxes to it, and casts find them with no
 * further registration. Most rays run from the origin along +z, so a unit box centred at z = 5 is
 * met at 4.5. The grid tests compare the normal cast with one that tries every box while the scene
 * changes in between, and the last test casts with no physics world present.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// Compares each axis on its own, so a failure tells which one is off.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class RaycastTest : public testing::ServicesTest {
protected:
    // The scene is registered with an empty builder, so tests start without objects. If loading
    // fails, the fatal assertion keeps GoogleTest from running the test body with a null scene.
    void SetUp() override {
        world.scenes().Register("PhysicsTest", [](Scene&) {});
        scene = world.scenes().LoadSceneNow("PhysicsTest");
        ASSERT_NE(scene, nullptr);
    }

    // Adds a box that is active and not rotated. Its faces lie half the size from the position,
    // which is where the expected distances in the tests come from.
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
    // Reused by the casts of a test: each cast overwrites the result of the one before, so check
    // it before casting again.
    RaycastHit hit;
    // The direction has length 1, so distances along it are plain world units.
    const Ray alongZ{{0.f, 0.f, 0.f}, Vector3::Forward()};
};

TEST_F(RaycastTest, ReportsTheNearestOfSeveralBoxesWithPointAndNormal) {
    // The nearest box is added neither first nor last, so a cast that simply kept the first or
    // last match would fail.
    AddBox("Far", {0.f, 0.f, 20.f});
    BoxCollider& nearest = AddBox("Near", {0.f, 0.f, 5.f});
    AddBox("Middle", {0.f, 0.f, 10.f});
    AddBox("Behind", {0.f, 0.f, -5.f});
    // Closest of all in z, but it spans x from 2.5 to 3.5 and the ray runs at x = 0.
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
    // A leftover value, so that reading 0 afterwards proves the miss cleared the hit.
    hit.distance = 7.f;
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.distance, 0.f);
}

TEST_F(RaycastTest, LayerMaskExcludesBoxesOnOtherLayers) {
    const int stringLayer = Layers::Define("EnemyString");
    AddBox("NearDefault", {0.f, 0.f, 5.f}, {1.f, 1.f, 1.f}, 0);
    BoxCollider& string = AddBox("FarString", {0.f, 0.f, 10.f}, {1.f, 1.f, 1.f}, stringLayer);

    // The nearer box is on layer 0 and outside the mask, so it must not block the one behind it.
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf, Layers::GetMask({"EnemyString"})));
    EXPECT_EQ(hit.collider, &string);
    // An empty mask matches no layer, so even boxes right on the ray are missed.
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf, 0));
    EXPECT_TRUE(physics.Raycast(alongZ, hit, kInf, Layers::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name, "NearDefault");
}

// One combination of collider kind, query argument and world setting, with the expected outcome.
struct TriggerCase {
    const char* name;
    bool isTrigger;
    QueryTriggerInteraction query;
    bool queriesHitTriggers;
    bool expectHit;
};

class RaycastTriggerTest : public RaycastTest, public ::testing::WithParamInterface<TriggerCase> {};

// The world setting counts only for a trigger queried with UseGlobal. Ignore and Collide override
// it in either direction, and a solid box is hit under every combination listed.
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
    // The boxes stand in line at z = 3, 6, 9 and 12, and the first three are switched off in three
    // different ways. Switching them on again from back to front brings the nearest hit one box
    // closer each time.
    BoxCollider& disabled = AddBox("Disabled", {0.f, 0.f, 3.f});
    GameObject& parent = scene->CreateObject("Parent");
    BoxCollider& underInactiveParent = AddBox("Child", {0.f, 0.f, 6.f});
    underInactiveParent.transform().SetParent(&parent.transform());
    BoxCollider& inactive = AddBox("Inactive", {0.f, 0.f, 9.f});
    BoxCollider& visible = AddBox("Visible", {0.f, 0.f, 12.f});

    disabled.SetEnabled(false);
    // The child's own active flag stays set; it drops out only because its parent is inactive, so
    // a check of the object's own flag would still hit it.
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
    // The limit includes its end point: the face at 5 is hit with a maximum of exactly 5 but not
    // with 4.99. Zero and negative maxima find nothing, and infinity means no limit.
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
    // The box is centred on the string's midpoint (1, 3, 115). The rotation turns its local z axis
    // along the string, so z carries the full length, the square root of 36 + 36 + 900, about
    // 31.2, and x and y the thickness.
    object.transform().SetPosition((start + end) * 0.5f);
    object.transform().SetRotation(Quaternion::LookRotation(end - start, object.transform().up()));
    BoxCollider& string = object.AddComponent<BoxCollider>();
    string.size = {0.1f, 0.1f, Vector3::Distance(start, end)};

    // A player's string crossing it sideways at its middle (1, 3, 115).
    const Ray crossing{{-10.f, 3.f, 115.f}, Vector3::Right()};
    ASSERT_TRUE(physics.Raycast(crossing, hit, 50.f));
    EXPECT_EQ(hit.collider, &string);
    // The ray meets the side face about 0.05 before the centre line at x = 1, because the string
    // is 0.1 thick; hence the wide tolerance.
    EXPECT_NEAR(hit.point.x, 1.f, 0.1f);
    // A long side was hit and not an end, so the normal must be perpendicular to the string.
    EXPECT_NEAR(Vector3::Dot(hit.normal, (end - start).Normalized()), 0.f, 1e-4f);

    // Inside the string's bounding box but 10 units from the string itself: no hit.
    EXPECT_FALSE(physics.Raycast(Ray{{-10.f, 3.f, 105.f}, Vector3::Right()}, hit, 50.f));
    // Along its length, a ray from the anchor side meets the end face.
    const Vector3 along = (end - start).Normalized();
    // Starts one unit before the anchor. The box is exactly as long as the string, so its end face
    // lies at the anchor and the distance is 1.
    ASSERT_TRUE(physics.Raycast(Ray{start - along, along}, hit, 50.f));
    EXPECT_NEAR(hit.distance, 1.f, 1e-3f);
}

TEST_F(RaycastTest, RayStartingInsideABoxPassesThroughItToTheNext) {
    // Spans -1 to 1 on each axis, so the ray's origin is in its middle.
    AddBox("Around", {0.f, 0.f, 0.f}, {2.f, 2.f, 2.f});
    BoxCollider& next = AddBox("Next", {0.f, 0.f, 5.f});

    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &next);
    // Alone, the surrounding box is never reported.
    next.SetEnabled(false);
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf));
}

TEST_F(RaycastTest, BoxFollowsItsObjectsScaleCentreAndParentChain) {
    // The box inherits position, rotation and scale from its parent and adds its own centre
    // offset. Leaving out any of these moves the front face away from the expected z = 7.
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
    // The world centre is at z = 10 - 2 = 8 and the half width is 1, so the front face is at 7.
    EXPECT_NEAR(hit.distance, 7.f, 1e-4f);
    ExpectNear(hit.normal, Vector3::Back());
    ExpectNear(box.worldCenter(), {0.f, 0.f, 8.f});
}

TEST_F(RaycastTest, DestroyedColliderIsForgotten) {
    BoxCollider& box = AddBox("Box", {0.f, 0.f, 5.f});
    EXPECT_EQ(physics.colliderCount(), 1u);
    Destroy(box.gameObject());
    // Runs a frame after the destroy call; the collider is required to be gone only by then.
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(physics.colliderCount(), 0u);
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf));
}

TEST_F(RaycastTest, StaticShortcutNormalisesTheDirectionAndRefusesAZeroOne) {
    AddBox("Box", {0.f, 0.f, 5.5f});
    // The direction has length 40. Measured in multiples of it, the face at 5 would be at 0.125;
    // normalised, the distance is 5 world units and fits the limit of 10.
    ASSERT_TRUE(Physics::Raycast(Vector3::Zero(), {0.f, 0.f, 40.f}, hit, 10.f));
    EXPECT_FLOAT_EQ(hit.distance, 5.f);
    // A zero vector has no direction to normalise, so the answer is a miss.
    EXPECT_FALSE(Physics::Raycast(Vector3::Zero(), Vector3::Zero(), hit, 10.f));
    // The static setter must reach the same world object that the fixture holds.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(physics.queriesHitTriggers);
}

// The grid must give exactly what testing every box gives: the same box, distance, point and normal,
// through moves, re-parenting, size changes, disabled boxes, triggers, layers and exact ties.
class RaycastGridTest : public RaycastTest {
protected:
    // Casts the same ray both ways and demands exact equality, not closeness, so the grid may
    // change which boxes are tried but not how a hit is computed. A failed assertion leaves only
    // this helper, so loops calling it must check for that themselves. The cast number serves only
    // to identify a failure.
    void ExpectSameAsEveryBox(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction triggers,
                              int cast) {
        RaycastHit grid;
        RaycastHit every;
        const bool gridFound = physics.Raycast(ray, grid, maxDistance, mask, triggers);
        const bool everyFound = physics.RaycastEveryBox(ray, every, maxDistance, mask, triggers);
        ASSERT_EQ(gridFound, everyFound) << "cast " << cast;
        ASSERT_EQ(grid.collider, every.collider) << "cast " << cast;
        ASSERT_EQ(grid.distance, every.distance) << "cast " << cast;
        ASSERT_EQ(grid.point, every.point) << "cast " << cast;
        ASSERT_EQ(grid.normal, every.normal) << "cast " << cast;
        hits += gridFound ? 1 : 0;
    }
    // Counts casts that hit something, because two methods that agree on nothing but misses would
    // prove little.
    int hits = 0;
};

TEST_F(RaycastGridTest, NearestHitEqualsTestingEveryBox) {
    // The fixed seed repeats the same scene and casts on every run of a build, so a reported cast
    // number can be found again.
    std::mt19937 random(7u);
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    std::uniform_real_distribution<float> positive(0.f, 1.f);
    const int stringLayer = Layers::Define("EnemyString");
    std::vector<BoxCollider*> boxes;
    GameObject& mover = scene->CreateObject("Mover");
    for (int i = 0; i < 300; ++i) {
        // Every tenth box hangs under the mover, so turning or deactivating that one object
        // changes 30 boxes at once without touching them directly.
        GameObject& object = (i % 10 == 0) ? mover.CreateChild("Child") : scene->CreateObject("Box");
        object.transform().SetPosition({unit(random) * 30.f, unit(random) * 10.f, unit(random) * 30.f});
        object.transform().SetRotation(Quaternion::Euler(unit(random) * 180.f, unit(random) * 180.f, 0.f));
        // Layer, length, parent and trigger follow remainders of 3, 7, 10 and 11. These share no
        // factors, so among 300 boxes any two of the properties also occur together.
        object.layer = i % 3 == 0 ? stringLayer : 0;
        BoxCollider& box = object.AddComponent<BoxCollider>();
        // Mostly thin strings, some blocks, a few very long ones.
        box.size = i % 7 == 0 ? Vector3{0.1f, 0.1f, 60.f}
                              : Vector3{0.1f + positive(random) * 2.f, 0.1f, 0.5f + positive(random) * 6.f};
        box.isTrigger = i % 11 == 0;
        boxes.push_back(&box);
    }
    // Two boxes exactly alike: a tie the earlier one must win.
    AddBox("TieFirst", {0.f, 0.f, 40.f});
    AddBox("TieSecond", {0.f, 0.f, 40.f});
    ExpectSameAsEveryBox(Ray{{0.f, 0.f, 0.f}, Vector3::Forward()}, kInf, Layers::kAllLayers,
                         QueryTriggerInteraction::Collide, -1);

    const int masks[3] = {Layers::kAllLayers, Layers::MaskOf(stringLayer), Layers::MaskOf(0)};
    const QueryTriggerInteraction rules[3] = {QueryTriggerInteraction::UseGlobal,
                                              QueryTriggerInteraction::Ignore,
                                              QueryTriggerInteraction::Collide};
    for (int cast = 0; cast < 3000; ++cast) {
        // Modulo 300 the index advances by 119: 0, 119, 238, 57 and so on. As 119 and 300 share no
        // factor, 300 casts in a row pick each box once. The product stays below 24 million and
        // fits an int.
        BoxCollider& some = *boxes[static_cast<size_t>(cast * 7919) % boxes.size()];
        // Six of ten casts change the scene first. The other four change nothing, so casts against
        // an unchanged scene are compared too.
        switch (cast % 10) {
            case 0:
                some.transform().Translate({unit(random), unit(random), unit(random)}, Space::World);
                break;
            case 1:
                mover.transform().Rotate({0.f, unit(random) * 20.f, 0.f}, Space::World);
                break;
            case 2:
                some.SetEnabled(!some.enabled());
                break;
            case 3:
                // The size is a plain field, so assigning it tells the physics world nothing. The
                // frame run next is what makes the new size certain to count; without it the two
                // casts could see different boxes.
                some.size = {0.1f, 0.1f, 1.f + positive(random) * 20.f};
                world.Tick(1.0 / 60.0);
                break;
            case 4:
                // Casts 4, 24 and 44 attach their box to the mover; casts 14, 34 and 54 detach
                // theirs.
                some.transform().SetParent(cast % 20 == 4 ? &mover.transform() : nullptr);
                break;
            case 5:
                mover.SetActive(!mover.activeSelf());
                break;
            default:
                break;
        }
        // Origins come from a slightly larger volume than the one the boxes were placed in, so
        // some rays start outside it and others among the boxes. Targets lie within that volume,
        // which keeps the rays pointed at boxes.
        const Vector3 origin{unit(random) * 40.f, unit(random) * 12.f, unit(random) * 40.f};
        const Vector3 target{unit(random) * 30.f, unit(random) * 10.f, unit(random) * 30.f};
        const float maxDistance = cast % 4 == 0 ? kInf : positive(random) * 80.f;
        // The mask changes with every cast and the trigger rule with every third, so nine casts in
        // a row cover all nine pairs. Cast 4, for example, uses masks[1] and rules[1].
        ExpectSameAsEveryBox(Ray{origin, target - origin}, maxDistance, masks[cast % 3],
                             rules[(cast / 3) % 3], cast);
        // Stops at the first difference; otherwise one fault could be reported by thousands of
        // later casts.
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(hits, 300) << "the casts should meet boxes often enough to mean something";
}

TEST_F(RaycastGridTest, CastMeetsABoxWhereItIsNowAfterMovesAndNewBoxes) {
    BoxCollider& box = AddBox("Box", {0.f, 0.f, 5.f});
    // Casts once before anything moves, so that the physics world has already seen the old
    // position and the next cast must notice the change.
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    box.transform().SetPosition({0.f, 50.f, 5.f});
    EXPECT_FALSE(physics.Raycast(alongZ, hit, kInf)) << "moved out of the ray";
    GameObject& parent = scene->CreateObject("Parent");
    box.transform().SetParent(&parent.transform());
    // Parent and child add up to (0, 50 - 50, 5 + 3) = (0, 0, 8), which puts the front face at
    // 7.5. Only the parent moves here, so the change has to reach the child's collider.
    parent.transform().SetPosition({0.f, -50.f, 3.f});
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf)) << "its parent brought it back";
    EXPECT_FLOAT_EQ(hit.distance, 7.5f);
    BoxCollider& nearer = AddBox("Nearer", {0.f, 0.f, 2.f});
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_EQ(hit.collider, &nearer) << "a box added after the last cast";
    // Three units deep around z = 2, the box now starts at 2 - 1.5 = 0.5 instead of 1.5.
    nearer.size = {1.f, 1.f, 3.f};
    world.Tick(1.0 / 60.0);
    ASSERT_TRUE(physics.Raycast(alongZ, hit, kInf));
    EXPECT_FLOAT_EQ(hit.distance, 0.5f) << "a new size counts from the next frame on at the latest";
    // Starts ten million units away from the boxes; such large coordinates must still end in a
    // plain miss.
    const Ray farAway{{1e7f, 0.f, 0.f}, Vector3::Forward()};
    EXPECT_FALSE(physics.Raycast(farAway, hit, kInf));
}

TEST(PhysicsWithoutWorldTest, CastsHitNothingAndSayItOnce) {
    { PhysicsWorld gone; }  // a world that came and went: the absence is new
    // Created after the world above is gone and before the casts, so it records what they report.
    // Two casts fail but one message is expected, which keeps a program that casts every frame
    // from flooding its log.
    CaptureSink log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Ray{{0.f, 0.f, 0.f}, Vector3::Forward()}, hit, 10.f));
    EXPECT_FALSE(Physics::Raycast(Ray{{0.f, 0.f, 0.f}, Vector3::Forward()}, hit, 10.f));
    EXPECT_EQ(log.Count(LogLevel::Error, "Physics: no physics world exists; ray casts hit nothing"), 1);
}

}  // namespace
}  // namespace engine
