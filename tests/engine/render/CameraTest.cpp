/*
 * Checks the camera's mapping between world and screen, and how the main camera is chosen. Screen
 * points are in pixels of a 1920 x 1080 frame with y growing downwards, and their z holds the
 * depth along the view axis. The projection is first pinned to hand-worked points, and the two
 * inverse mappings are then tested by going back through it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::RenderSceneTest;

// Compares axis by axis with non-fatal checks, so one failure still reports the other axes.
void ExpectNear(Vector3 expected, Vector3 actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

struct ProjectionCase {
    const char* name;
    Vector3 world;
    Vector3 screen;
};

class CameraTest : public RenderSceneTest {};

class CameraProjectionTest : public RenderSceneTest, public ::testing::WithParamInterface<ProjectionCase> {};

// Camera at the origin looking along +z with a 60 degree vertical field of view: at depth 10 the
// view is 2 * 10 * tan(30) high and 16/9 of that wide.
const float kHalfHeightAt10 = 10.f * std::tan(30.f * Mathf::Deg2Rad);
// About 5.77 * 16 / 9 = 10.26.
const float kHalfWidthAt10 = kHalfHeightAt10 * 16.f / 9.f;

TEST_P(CameraProjectionTest, WorldToScreenPoint) {
    Camera& camera = AddCamera();
    ExpectNear(GetParam().screen, camera.WorldToScreenPoint(GetParam().world), 0.01f);
}

// Twice the depth with twice the offset lands on the same edge, as RightEdgeFarther shows. Behind
// the camera the division by a negative depth flips the sides: a point to the right at depth -10
// comes out at x = 0, and its z stays negative so callers can tell.
INSTANTIATE_TEST_SUITE_P(
    Points, CameraProjectionTest,
    ::testing::Values(
        ProjectionCase{"Centre", {0.f, 0.f, 10.f}, {960.f, 540.f, 10.f}},
        ProjectionCase{"TopEdge", {0.f, kHalfHeightAt10, 10.f}, {960.f, 0.f, 10.f}},
        ProjectionCase{"BottomLeftCorner", {-kHalfWidthAt10, -kHalfHeightAt10, 10.f}, {0.f, 1080.f, 10.f}},
        ProjectionCase{"RightEdgeFarther", {2.f * kHalfWidthAt10, 0.f, 20.f}, {1920.f, 540.f, 20.f}},
        ProjectionCase{"BehindIsMirrored", {kHalfWidthAt10, 0.f, -10.f}, {0.f, 540.f, -10.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndRunsBackThroughTheScreenPoint) {
    Camera& camera = AddCamera({3.f, 4.f, -5.f}, Quaternion::Euler(-20.f, 35.f, 10.f), 50.f);
    camera.nearClipPlane = 0.5f;
    for (Vector2 screen :
         {Vector2{960.f, 540.f}, Vector2{0.f, 0.f}, Vector2{1920.f, 1080.f}, Vector2{400.f, 900.f}}) {
        const Ray ray = camera.ScreenPointToRay(screen);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.f, 1e-5f);
        // The z of 0.5 is the near plane set above, so this checks the depth of the ray's start as
        // well as its pixel.
        ExpectNear({screen.x, screen.y, 0.5f}, camera.WorldToScreenPoint(ray.origin), 0.01f);
        const Vector3 far = camera.WorldToScreenPoint(ray.GetPoint(80.f));
        // Depth is left out here: 80 is a distance along the ray, which equals depth only along
        // the view axis.
        EXPECT_NEAR(far.x, screen.x, 0.05f);
        EXPECT_NEAR(far.y, screen.y, 0.05f);
    }
}

TEST_F(CameraTest, ScreenToWorldPointInvertsWorldToScreenPoint) {
    Camera& camera = AddCamera({-2.f, 7.f, 1.f}, Quaternion::Euler(15.f, -40.f, 0.f));
    for (Vector3 world : {Vector3{0.f, 0.f, 30.f}, Vector3{-12.f, 3.f, 8.f}, Vector3{5.f, 9.f, 50.f}})
        ExpectNear(world, camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world)), 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledMarkedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& unmarked = AddCamera();
    unmarked.isMainCamera = false;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = AddCamera();
    Camera& second = AddCamera();
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The second camera's object is still inactive, so this shows that a camera can become
    // eligible again, not which of two would win after a re-enable.
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first);
}

}  // namespace
}  // namespace engine
