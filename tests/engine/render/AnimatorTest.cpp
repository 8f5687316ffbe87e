/*
 * Drives an Animator through ticks of the world and checks what it writes to the sprite renderer
 * and the transform beside it. A clip can hold sprite frames, offset functions of time, or both.
 * Enabling starts the clip at time zero, each tick moves it on by scaled game time, and disabling
 * undoes what the clip applied.
 */
#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace engine {
namespace {

using rendertest::RenderSceneTest;

class AnimatorTest : public RenderSceneTest {
protected:
    void Tick(float seconds) { world.Tick(seconds); }
};

TEST_F(AnimatorTest, SpriteFramesPlayWhileEnabledAndTheRestSpriteReturns) {
    Sprite& rest = SolidSprite(Color::White());
    Sprite& a = SolidSprite(Color::Red());
    Sprite& b = SolidSprite(Color::Green());
    SpriteRenderer& renderer = AddSprite("Kite", {}, &rest);
    Animator& animator = renderer.gameObject().AddComponent<Animator>();
    // The clip is filled while the animator is off, so the later enabling starts with the frames
    // already in place.
    animator.SetEnabled(false);
    animator.clip.frames = {&a, &b};
    animator.clip.frameRate = 10.f;
    Tick(0.1f);
    EXPECT_EQ(renderer.sprite, &rest);

    animator.SetEnabled(true);
    EXPECT_EQ(renderer.sprite, &a);
    struct Step {
        float seconds;
        Sprite* shown;
    };
    // At 10 frames a second a frame lasts 0.1 s. The running times are 0.05, 0.15 and 0.25 s,
    // giving frames 0, 1 and 2, and frame 2 wraps to the first. Sampling mid-frame keeps float
    // rounding from choosing a neighbour.
    for (Step step : {Step{0.05f, &a}, Step{0.1f, &b}, Step{0.1f, &a}}) {
        Tick(step.seconds);
        EXPECT_EQ(renderer.sprite, step.shown) << animator.time();
    }
    animator.SetEnabled(false);
    EXPECT_EQ(renderer.sprite, &rest);

    // Enabling again starts from the first frame.
    animator.SetEnabled(true);
    EXPECT_EQ(renderer.sprite, &a);
}

TEST_F(AnimatorTest, WobbleTakesBackOnlyItsOwnOffsets) {
    GameObject& kite = scene->CreateObject("Kite");
    kite.transform().SetLocalPosition({0.f, 0.f, 30.f});
    Animator& animator = kite.AddComponent<Animator>();
    animator.SetEnabled(false);
    animator.clip.positionOffset = [](float t) { return Vector3{0.f, t, 0.f}; };
    animator.clip.rotationOffset = [](float t) { return Vector3{0.f, 0.f, 100.f * t}; };
    animator.SetEnabled(true);
    Tick(0.25f);
    Tick(0.25f);
    // Offsets are functions of total time, 0.5 s here. Adding each one without taking back the
    // last would give 0.25 + 0.5 = 0.75.
    EXPECT_NEAR(kite.transform().localPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(kite.transform().localEulerAngles().z, 50.f, 1e-2f);

    // Someone else lengthens the string meanwhile; that change stays.
    kite.transform().SetLocalPosition(kite.transform().localPosition() + Vector3{0.f, 0.f, 5.f});
    Tick(0.25f);
    EXPECT_NEAR(kite.transform().localPosition().y, 0.75f, 1e-4f);
    animator.SetEnabled(false);
    EXPECT_NEAR(kite.transform().localPosition().y, 0.f, 1e-4f);
    // The start depth 30 plus the outside change of 5; restoring a position saved at enabling
    // would give 30.
    EXPECT_NEAR(kite.transform().localPosition().z, 35.f, 1e-4f);
    EXPECT_TRUE(kite.transform().localRotation() == Quaternion::Identity());
}

TEST_F(AnimatorTest, PausedGameTimeHoldsTheAnimation) {
    GameObject& kite = scene->CreateObject("Kite");
    Animator& animator = kite.AddComponent<Animator>();
    animator.clip.positionOffset = [](float t) { return Vector3{t, 0.f, 0.f}; };
    Tick(0.5f);
    // The scale is static state, so it returns to 1 before the checks.
    Time::SetTimeScale(0.f);
    Tick(0.5f);
    Time::SetTimeScale(1.f);
    EXPECT_NEAR(animator.time(), 0.5f, 1e-5f);
    EXPECT_NEAR(kite.transform().localPosition().x, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
