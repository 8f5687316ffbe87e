/*
 * Checks the easing curves, the rotation arc and the tweens that move objects and values through a
 * running world. A Do or To call registers a tween with the live service and returns a light
 * handle, whose chained setters configure it before the first update. From then on each
 * World::Tick moves it one step, until it completes, is killed or loses its object. Most tests use
 * linear easing and fixed frames, so the expected value is simple arithmetic on the elapsed time.
 * The last two tests do without the services fixture, because they are about a service that is
 * absent or replaced.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/math/MathTestSupport.h"
#include "engine/math/Mathf.h"
#include "engine/time/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "tests/support/FreshServices.h"

namespace engine {
namespace {

using engine::testing::AnglesNear;
using engine::testing::SameRotation;
using engine::testing::VecNear;

// The one step length used here: 60 ticks make a second and 15 a quarter.
constexpr double kFrame = 1.0 / 60.0;

// --- the rotation arc a rotation tween steps along ---

// Each step of a rotation tween works its point out in float: within float rounding of the exact slerp
// all along the arc, for the arcs a game turns along (short, near a half turn, nearly none, given the
// long way round).
TEST(RotationArcTest, EveryPointIsTheExactSlerpWithinFloatRounding) {
    // Across the back, yaw 170 to -170 is a 20 degree turn through 180, not 340 degrees the other
    // way. The last end is a yaw of -30 degrees with all four signs flipped (0.2588 = sin 15,
    // 0.9659 = cos 15), which is the same rotation, so the arc has to pick the nearer sign.
    const struct {
        const char* name;
        Quaternion from, to;
    } arcs[] = {
        {"Sway", Quaternion::Identity(), Quaternion::Euler(0.f, -25.f, 0.f)},
        {"TiltedQuarterTurn", Quaternion::Euler(10.f, 30.f, 0.f),
         Quaternion::Euler(10.f, 30.f, 0.f) * Quaternion::AngleAxis(90.f, {1.f, 1.f, 0.f})},
        {"AcrossTheBack", Quaternion::Euler(0.f, 170.f, 0.f), Quaternion::Euler(0.f, -170.f, 0.f)},
        {"NearlyAHalfTurn", Quaternion::Identity(), Quaternion::Euler(0.f, 179.5f, 0.f)},
        {"NearlyNone", Quaternion::Euler(5.f, 0.f, 0.f), Quaternion::Euler(5.0001f, 0.f, 0.f)},
        {"TheSame", Quaternion::Euler(0.f, 40.f, 0.f), Quaternion::Euler(0.f, 40.f, 0.f)},
        {"EndGivenNegated", Quaternion::Identity(), Quaternion{-0.f, 0.2588190f, -0.f, -0.9659258f}},
    };
    for (const auto& arc : arcs) {
        SCOPED_TRACE(arc.name);
        const tween_detail::RotationArc steps(arc.from, arc.to);
        for (int i = 0; i <= 64; ++i) {
            // Sixty-fourths are exact in float, so both functions get the same t and both ends are
            // included.
            const float t = static_cast<float>(i) / 64.f;
            const Quaternion exact = Quaternion::SlerpUnclamped(arc.from, arc.to, t);
            // At may return a quaternion that is not quite of unit length, so it is normalized
            // before the comparison. Components are compared rather than rotations, so the sign
            // has to agree with the slerp as well.
            const Quaternion stepped = steps.At(t).Normalized();
            EXPECT_NEAR(stepped.x, exact.x, 1e-6f) << "t " << t;
            EXPECT_NEAR(stepped.y, exact.y, 1e-6f) << "t " << t;
            EXPECT_NEAR(stepped.z, exact.z, 1e-6f) << "t " << t;
            EXPECT_NEAR(stepped.w, exact.w, 1e-6f) << "t " << t;
        }
    }
}

// --- easing curves ---

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walks the enum by number, so a curve is covered only if it lies between Linear and
    // InOutBounce.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        // Compared exactly, not nearly: a curve that ended at 0.9999 would leave a tween just
        // short of its target.
        EXPECT_EQ(Easing::Evaluate(ease, 0.f), 0.f) << "ease " << i;
        EXPECT_EQ(Easing::Evaluate(ease, 1.f), 1.f) << "ease " << i;
        // Continuous at the ends (the circular curves are steepest there): a hair inside lands close
        // to the end points.
        EXPECT_NEAR(Easing::Evaluate(ease, 1e-5f), 0.f, 0.01f) << "ease " << i;
        // A circular ease-in is still sqrt(1 - t * t), about 0.0045, below its end here, which is
        // why the tolerance is 0.01 and not smaller.
        EXPECT_NEAR(Easing::Evaluate(ease, 1.f - 1e-5f), 1.f, 0.01f) << "ease " << i;
    }
}

TEST(EaseTest, KnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked by hand from the usual formulas. In-out quint at 0.25 is 16 * 0.25^5 = 0.015625, and
    // 0.75 mirrors it as 1 - 0.015625. Out-bounce first touches the end at 1 / 2.75, and at 0.5 it
    // is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. In-back is one minus out-back at the
    // mirrored time, hence the matching digits.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutQuint, 0.25f, 0.015625f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        // (t-1)^2 ((s+1)(t-1) + s) + 1 with s = 1.70158
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 1.f / 2.75f, 1.f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutExpo, 0.5f, 1.f - 1.f / 32.f},
        // 2^-5 sin((0.5 - 0.075) 2 pi / 0.3) + 1
        {Ease::OutElastic, 0.5f, 1.f + std::pow(2.f, -5.f) * std::sin(0.425f * 2.f * Mathf::PI / 0.3f)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(EaseTest, OvershootingAndBouncingShapes) {
    float backPeak = 0.f;
    float bounceMax = 0.f;
    float elasticPeak = 0.f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = i / 1000.f;
        backPeak = std::max(backPeak, Easing::Evaluate(Ease::OutBack, t));
        bounceMax = std::max(bounceMax, Easing::Evaluate(Ease::OutBounce, t));
        elasticPeak = std::max(elasticPeak, Easing::Evaluate(Ease::OutElastic, t));
    }
    // The standard overshoot of 1.70158 peaks about 10% past the end.
    EXPECT_NEAR(backPeak, 1.0998f, 1e-3f);
    // Bounces come back from the end and never pass it; the margin is for float rounding only.
    EXPECT_LE(bounceMax, 1.f + 1e-6f);
    EXPECT_GT(elasticPeak, 1.3f);
}

// --- tweens in a running world ---

class TweenTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("S", nullptr);
        scene = world.scenes().LoadSceneNow("S");
        object = &scene->CreateObject("Kite");
    }

    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // Rounds to the nearest whole frame, so 0.25 s is 15 ticks even if the product comes out
    // slightly off.
    void Advance(double seconds) { Ticks(static_cast<int>(std::lround(seconds * 60.0))); }
    Transform& kite() { return object->transform(); }

    // Points into the services of the base fixture, which is already constructed when this
    // initializer runs.
    TweenService* service = &services.tweens;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
};

// Follows one tween of 0.5 s, or 30 frames, through its life: untouched before the first tick,
// halfway at 15, still short at 29, done at 30.
TEST_F(TweenTest, ReachesItsEndAfterItsDurationAndCompletesOnce) {
    int completions = 0;
    Tween tween = DoLocalMove(kite(), {4.f, 0.f, 0.f}, 0.5f).OnComplete([&] { ++completions; });

    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(kite().localPosition().x, 0.f) << "nothing moves before the first update";
    // 15 frames are half the duration, and out-quad gives 1 - 0.5 * 0.5 = 0.75 there, so x is 0.75
    // * 4 = 3.
    Ticks(15);
    // Default ease out-quad: half the time covers three quarters of the way.
    EXPECT_NEAR(kite().localPosition().x, 3.f, 1e-4f);
    EXPECT_NEAR(tween.Elapsed(), 0.25f, 1e-5f);
    Ticks(14);
    EXPECT_LT(kite().localPosition().x, 4.f);
    EXPECT_EQ(completions, 0);
    Ticks(1);
    // Compared exactly: the last step has to land on the target itself, with no error left from
    // thirty small time steps.
    EXPECT_EQ(kite().localPosition(), (Vector3{4.f, 0.f, 0.f}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsActive());
    Ticks(30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(service->ActiveCount(), 0);
}

TEST_F(TweenTest, LoopTypes) {
    struct Case {
        LoopType type;
        float atOneAndAQuarter;
        float atEnd;
    };
    // At 1.25 s the second loop is a quarter done. Restart counts from 0 again (0.25), yoyo runs
    // back from 1 (0.75), and incremental goes on from where the first loop ended (1.25). At 2 s
    // they stand at 1, back at 0, and at 2.
    const Case cases[] = {
        {LoopType::Restart, 0.25f, 1.f},
        {LoopType::Yoyo, 0.75f, 0.f},
        {LoopType::Incremental, 1.25f, 2.f},
    };
    for (const Case& c : cases) {
        // The previous case leaves x at its own end, and a tween starts from the value it finds.
        kite().SetLocalPosition({});
        int completions = 0;
        DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetLoops(2, c.type).OnComplete([&] {
            ++completions;
        });
        Advance(1.25);
        EXPECT_NEAR(kite().localPosition().x, c.atOneAndAQuarter, 1e-4f)
            << "loop type " << static_cast<int>(c.type);
        EXPECT_EQ(completions, 0);
        Advance(0.75);
        EXPECT_NEAR(kite().localPosition().x, c.atEnd, 1e-5f) << "loop type " << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1) << "completion runs once, after the last loop";
    }
}

TEST_F(TweenTest, ForeverLoopNeverCompletesUntilKilledWithCompletion) {
    int completions = 0;
    Tween tween =
        DoScale(kite(), 3.f, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completions; });
    // 10.25 s are 20 full loops of 0.5 s and half of another, so the scale is halfway from 1 to 3.
    Advance(10.25);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(kite().localScale().x, 2.f, 1e-3f);

    // With endless loops there is no last one to jump to, so completion means the end of the loop
    // now running.
    tween.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kite().localScale(), (Vector3{3.f, 3.f, 3.f})) << "the end of the current loop";
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, KillWithoutCompletionStopsWhereItStands) {
    int completions = 0;
    Tween tween =
        DoMove(kite(), {0.f, 10.f, 0.f}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Advance(0.5);
    tween.Kill();
    const Vector3 stopped = kite().position();
    // 30 of 60 frames at a linear ease cover half of the 10 units.
    EXPECT_NEAR(stopped.y, 5.f, 1e-4f);
    Advance(1.0);
    EXPECT_EQ(kite().position(), stopped);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());

    // A dead handle, and a handle that never had a tween, are safe no-ops.
    tween.Kill(true);
    // Chaining on the dead handle must neither revive the tween nor keep the callback, so
    // completions is still 0 at the end.
    tween.SetEase(Ease::InBack).SetLoops(3).SetDelay(1.f).OnComplete([&] { ++completions; });
    Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsPlaying());
    EXPECT_EQ(none.Elapsed(), 0.f);
    Advance(0.5);
    EXPECT_EQ(completions, 0);
}

// With a limited number of loops, the jump goes to where the last loop would have ended, not the
// current one: three incremental loops of 8 give 24, and an even number of yoyo loops ends back at
// the start.
TEST_F(TweenTest, KillWithCompletionJumpsToTheEnd) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // Killed a quarter into the first loop.
    const Case cases[] = {
        {1, LoopType::Restart, 8.f},
        {3, LoopType::Incremental, 24.f},
        {2, LoopType::Yoyo, 0.f},
    };
    for (const Case& c : cases) {
        kite().SetLocalPosition({});
        int completions = 0;
        Tween tween = DoLocalMove(kite(), {0.f, 0.f, 8.f}, 1.f).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
        });
        Advance(0.25);
        tween.Kill(true);
        EXPECT_EQ(kite().localPosition().z, c.end)
            << c.loops << " loops of type " << static_cast<int>(c.type);
        EXPECT_EQ(completions, 1);
        // A second kill finds the tween gone, so the callback does not run again.
        tween.Kill(true);
        EXPECT_EQ(completions, 1);
    }
}

// The tween is killed 1 s into a 5 s delay, before it has read a start value. Kill has to read it
// first, because the target is relative: 2 + 1 = 3, whereas a start assumed to be zero would give
// 1.
TEST_F(TweenTest, KilledWithCompletionDuringItsDelayStillStartsFromTheCurrentValue) {
    kite().SetLocalPosition({2.f, 0.f, 0.f});
    bool completed = false;
    Tween tween = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f).SetDelay(5.f).SetRelative().OnComplete([&] {
        completed = true;
    });
    Advance(1.0);
    EXPECT_EQ(kite().localPosition().x, 2.f);
    tween.Kill(true);
    EXPECT_TRUE(completed);
    EXPECT_EQ(kite().localPosition().x, 3.f);
}

TEST_F(TweenTest, StartValueIsCapturedWhenTheDelayIsOver) {
    DoLocalMove(kite(), {10.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(0.25);
    kite().SetLocalPosition({6.f, 0.f, 0.f});  // someone else moves it while the tween waits
    Advance(0.25);
    // The delay ends here and the tween takes 6 as its start. Half a second later it is halfway
    // from 6 to 10, at 8; a start taken at creation would give 5.
    EXPECT_NEAR(kite().localPosition().x, 6.f, 1e-4f);
    Advance(0.5);
    EXPECT_NEAR(kite().localPosition().x, 8.f, 1e-3f);
}

TEST_F(TweenTest, MoveYLeavesTheOtherAxesFree) {
    kite().SetPosition({1.f, 6.f, 130.f});
    bool landed = false;
    DoMoveY(kite(), 0.f, 1.5f).SetEase(Ease::Linear).OnComplete([&] { landed = true; });
    for (int i = 0; i < 90; ++i) {
        // Something else moves z between the tween's steps. After 90 frames z is 130 + 90 * 0.1 =
        // 139, which holds only if the tween leaves x and z as it finds them rather than writing
        // back a position stored at the start.
        kite().Translate({0.f, 0.f, 0.1f}, Space::World);  // drifts forward while it falls
        world.Tick(kFrame);
        // Index 44 is the 45th frame, half of the 90, so y has come from 6 to 3.
        if (i == 44) {
            EXPECT_NEAR(kite().position().y, 3.f, 1e-3f);
        }
    }
    EXPECT_TRUE(landed);
    EXPECT_TRUE(VecNear(kite().position(), {1.f, 0.f, 139.f}, 1e-3f));
}

// Even with no duration the value waits for a tick, as with longer tweens, so there is still time
// to chain a callback. The step must not divide by the zero duration.
TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
    kite().SetLocalScale({1.f, 1.f, 1.f});
    int completions = 0;
    DoScale(kite(), 0.f, 0.f).OnComplete([&] { ++completions; });
    EXPECT_EQ(kite().localScale().x, 1.f);
    Ticks(1);
    EXPECT_EQ(kite().localScale(), Vector3::Zero());
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, GenericTweensOfEachValueType) {
    // The getters and setters hold these locals by reference, so they have to outlive the tweens.
    // The object passed to To provides no value; it is what the tween's life is tied to.
    float volume = 0.f;
    Vector2 anchored{0.f, -1000.f};
    Vector3 point{1.f, 1.f, 1.f};
    Color color = Color::Clear();
    To(
        *object, [&] { return volume; }, [&](const float& v) { volume = v; }, 0.8f, 1.f)
        .SetEase(Ease::Linear);
    To(
        *object, [&] { return anchored; }, [&](const Vector2& v) { anchored = v; }, Vector2{0.f, 0.f}, 1.f)
        .SetEase(Ease::OutElastic);
    // The value type is spelled out because a braced list gives the compiler nothing to deduce it
    // from.
    To<Vector3>(
        *object, [&] { return point; }, [&](const Vector3& v) { point = v; }, {2.f, 2.f, 2.f}, 1.f)
        .SetRelative();
    To(
        *object, [&] { return color; }, [&](const Color& c) { color = c; }, Color::Black(), 1.f)
        .SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(volume, 0.4f, 1e-4f);
    // Out-elastic at half time is 1 + sin(0.425 * 2 pi / 0.3) / 32, about 1.0156, so y is near
    // -1000 + 1015.6 = 15.6.
    EXPECT_GT(anchored.y, 0.f) << "out-elastic springs past the target";
    EXPECT_NEAR(color.a, 0.5f, 1e-4f);
    Advance(0.5);
    EXPECT_FLOAT_EQ(volume, 0.8f);
    EXPECT_EQ(anchored, (Vector2{0.f, 0.f}));
    // Relative, so the given 2 is added to the start of 1 on each axis.
    EXPECT_EQ(point, (Vector3{3.f, 3.f, 3.f}));
    EXPECT_EQ(color, Color::Black());
}

TEST_F(TweenTest, BlendableColourTweensAddUp) {
    Color color = Color::Clear();
    auto get = [&] { return color; };
    auto set = [&](const Color& c) { color = c; };
    // Two tweens on the same colour at once, each by a change: each adds only its own change.
    BlendableTo(*object, get, set, Color{1.f, 0.f, 0.f, 0.5f}, 1.f).SetRelative();
    BlendableTo(*object, get, set, Color{0.f, 1.f, 0.f, 0.25f}, 0.5f).SetRelative().SetEase(Ease::Linear);
    Advance(0.25);
    // Set between two steps of running tweens. It lasts because each step adds the change since
    // that tween's previous step to whatever the getter returns, instead of writing a full colour.
    color.b = 0.3f;  // a change from outside survives
    Advance(0.75);
    EXPECT_NEAR(color.r, 1.f, 1e-5f);
    EXPECT_NEAR(color.g, 1.f, 1e-5f);
    EXPECT_NEAR(color.b, 0.3f, 1e-5f);
    // The alpha changes of 0.5 and 0.25 add up, although one tween finished after half a second
    // and the other after a full one.
    EXPECT_NEAR(color.a, 0.75f, 1e-5f);

    // A plain colour tween started alongside would override the other's change instead.
    Color plain = Color::Clear();
    To(
        *object, [&] { return plain; }, [&](const Color& c) { plain = c; }, Color{1.f, 0.f, 0.f, 0.f}, 1.f);
    To(
        *object, [&] { return plain; }, [&](const Color& c) { plain = c; }, Color{0.f, 1.f, 0.f, 0.f}, 1.f);
    // Both tweens write the whole colour each frame, and the one started later writes last, so the
    // red of the first is gone.
    Advance(1.0);
    EXPECT_EQ(plain, (Color{0.f, 1.f, 0.f, 0.f}));
}

TEST_F(TweenTest, BlendableFadeDarkensAndClearsAgain) {
    Color fade = Color::Clear();
    auto get = [&] { return fade; };
    auto set = [&](const Color& c) { fade = c; };
    // Not relative this time: the colour given is the target, and what gets blended in is the
    // change from the start value to it. The first tween adds 1 to alpha and the second takes 1
    // away.
    BlendableTo(*object, get, set, Color::Black(), 0.5f);
    Advance(0.5);
    EXPECT_NEAR(fade.a, 1.f, 1e-5f);
    BlendableTo(*object, get, set, Color::Black().WithAlpha(0.f), 0.5f);
    Advance(0.5);
    EXPECT_NEAR(fade.a, 0.f, 1e-5f);
}

// The tweens cover a destroyed object, its child and a generic tween tied to that child, with one
// on an unrelated object as a control.
TEST_F(TweenTest, DestroyingTheTargetKillsItsTweensWithoutCompletion) {
    GameObject& parent = scene->CreateObject("Enemy");
    GameObject& child = parent.CreateChild("Kite");
    float sway = 0.f;
    int completions = 0;
    Tween own = DoLocalMove(parent.transform(), {1.f, 0.f, 0.f}, 1.f).OnComplete([&] { ++completions; });
    Tween ofChild = DoLocalRotate(child.transform(), {0.f, -25.f, 0.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
    Tween generic = To(
                        child, [&] { return sway; }, [&](const float& v) { sway = v; }, 1.f, 1.f)
                        .OnComplete([&] { ++completions; });
    Tween other = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f);
    Advance(0.25);

    Destroy(parent);
    // The checks come one frame after Destroy. That frame must not call the generic tween's setter
    // for an object that is gone.
    Ticks(1);
    EXPECT_FALSE(own.IsActive());
    EXPECT_FALSE(ofChild.IsActive());
    EXPECT_FALSE(generic.IsActive());
    EXPECT_TRUE(other.IsActive());
    EXPECT_EQ(service->ActiveCount(), 1);
    // Taken after the tween has died, so a later write by its setter would show as a difference.
    const float swayAtDestroy = sway;
    Advance(1.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(sway, swayAtDestroy);
}

// A tween belongs to the service rather than to its object's active state, unlike a routine, which
// stops when its object is switched off.
TEST_F(TweenTest, KeepsRunningWhileItsObjectIsInactive) {
    Tween tween = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f);
    object->SetActive(false);
    Advance(1.0);
    EXPECT_EQ(kite().localPosition().x, 1.f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTimeTweensOnly) {
    GameObject& dialog = scene->CreateObject("Dialog");
    Tween gameTime = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Tween realTime =
        DoLocalMove(dialog.transform(), {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear).SetUpdate(true);
    Advance(0.25);
    Time::SetTimeScale(0.f);
    // With the scale at 0, only the tween set to real time moves, from 0.25 to 0.75.
    Advance(0.5);
    EXPECT_NEAR(kite().localPosition().x, 0.25f, 1e-4f);
    EXPECT_NEAR(dialog.transform().localPosition().x, 0.75f, 1e-4f);
    // Frozen time is not a pause: the tween still counts as playing and goes on when the scale
    // does.
    EXPECT_TRUE(gameTime.IsPlaying());
    // At double speed, 0.25 s adds 0.5 s of game time, for 0.75 in total. The real-time tween gets
    // its plain 0.25 s and finishes.
    Time::SetTimeScale(2.f);
    Advance(0.25);
    EXPECT_NEAR(kite().localPosition().x, 0.75f, 1e-4f);
    EXPECT_FALSE(realTime.IsActive());
}

TEST_F(TweenTest, PausedTweenHoldsItsPlace) {
    Tween tween = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Advance(0.25);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Advance(0.5);
    EXPECT_NEAR(kite().localPosition().x, 0.25f, 1e-4f);
    tween.Play();
    // The half second spent paused does not count, so the tween has run 0.25 + 0.5 = 0.75 s.
    Advance(0.5);
    EXPECT_NEAR(kite().localPosition().x, 0.75f, 1e-4f);
}

TEST_F(TweenTest, RotationTakesTheShortestPath) {
    // From 350 to 10 the short way is 20 degrees through zero, so a quarter is at 355 and half at
    // 0. Blending the plain numbers would pass through 180 instead.
    kite().SetLocalEulerAngles({0.f, 0.f, 350.f});
    DoLocalRotate(kite(), {0.f, 0.f, 10.f}, 1.f).SetEase(Ease::Linear);
    Advance(0.25);
    EXPECT_TRUE(AnglesNear(kite().localEulerAngles(), {0.f, 0.f, 355.f}, 0.01f));
    Advance(0.25);
    EXPECT_TRUE(AnglesNear(kite().localEulerAngles(), {0.f, 0.f, 0.f}, 0.01f));
    Advance(0.5);
    EXPECT_TRUE(AnglesNear(kite().localEulerAngles(), {0.f, 0.f, 10.f}, 1e-3f));

    // World rotation under a turned parent, and a quaternion target.
    GameObject& pivot = scene->CreateObject("Pivot");
    GameObject& scissor = pivot.CreateChild("Scissor");
    // The parent's quarter turn makes world and local rotation differ, so a world tween that wrote
    // local values would be off by 90 degrees. The scissor turns 40 degrees, from 340 to 20, and
    // is at 0 halfway.
    pivot.transform().SetLocalEulerAngles({0.f, 90.f, 0.f});
    scissor.transform().SetRotation(Quaternion::Euler(0.f, 0.f, 340.f));
    DoRotate(scissor.transform(), {0.f, 0.f, 20.f}, 0.5f).SetEase(Ease::Linear);
    DoLocalRotateQuaternion(kite(), Quaternion::Euler(0.f, 170.f, 0.f), 1.f).SetEase(Ease::Linear);
    Advance(0.25);
    EXPECT_TRUE(SameRotation(scissor.transform().rotation(), Quaternion::Euler(0.f, 0.f, 0.f), 0.01f));
    Advance(0.75);
    EXPECT_TRUE(SameRotation(scissor.transform().rotation(), Quaternion::Euler(0.f, 0.f, 20.f)));
    EXPECT_TRUE(SameRotation(kite().localRotation(), Quaternion::Euler(0.f, 170.f, 0.f)));
}

TEST_F(TweenTest, YoyoRotationSwaysToAndFroForever) {
    Tween sway =
        DoLocalRotate(kite(), {0.f, -25.f, 0.f}, 1.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    // The first second goes out to -25, the next comes back and the third goes out again, so 3.0 s
    // matches 1.0 s.
    const struct {
        double at;
        float yaw;
    } samples[] = {{0.5, -12.5f}, {1.0, -25.f}, {1.5, -12.5f}, {2.0, 0.f}, {3.0, -25.f}};
    double now = 0.0;
    for (const auto& sample : samples) {
        // The samples are absolute times; only the part since the previous sample is advanced.
        Advance(sample.at - now);
        now = sample.at;
        EXPECT_TRUE(AnglesNear(kite().localEulerAngles(), {0.f, sample.yaw, 0.f}, 0.01f))
            << "at " << sample.at;
    }
    EXPECT_TRUE(sway.IsActive());
}

TEST_F(TweenTest, SpinAboutOwnZ) {
    // The kite faces sideways and is tipped: the spin turns it about its own z axis.
    const Quaternion start = Quaternion::Euler(10.f, 30.f, 0.f);
    struct Case {
        LoopType type;
        float turnAtOneAndAHalf;
    };
    // After 1.5 s of -90 degrees a second, incremental has turned one whole loop and a half, -90 -
    // 45 = -135. Restart drops the first loop and stands at -45.
    const Case cases[] = {{LoopType::Incremental, -135.f}, {LoopType::Restart, -45.f}};
    for (const Case& c : cases) {
        kite().SetLocalRotation(start);
        Tween spin = DoLocalRotateAroundZ(kite(), -90.f, 1.f).SetEase(Ease::Linear).SetLoops(-1, c.type);
        Advance(1.5);
        // Multiplying the turn on the right applies it in the kite's own frame; on the left it
        // would turn about the parent's z axis.
        EXPECT_TRUE(SameRotation(kite().localRotation(),
                                 start * Quaternion::AngleAxis(c.turnAtOneAndAHalf, Vector3::Forward()),
                                 0.01f))
            << "loop type " << static_cast<int>(c.type);
        // Endless, so it has to be killed here or it would go on turning the kite during the next
        // case.
        spin.Kill();
    }
}

// A full turn ends on the rotation it began with, so a shortest arc between start and end would
// not move at all. The spin has to follow the angle itself.
TEST_F(TweenTest, IncrementalSpinTurnsSteadily) {
    kite().SetLocalRotation(Quaternion::Euler(0.f, 0.f, 15.f));
    const Quaternion start = kite().localRotation();
    Tween spin =
        DoLocalRotateAroundZ(kite(), -360.f, 2.f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
    // 180 degrees per second, continuing across every repetition.
    double now = 0.0;
    for (double at : {0.5, 1.25, 2.5, 4.75, 9.0}) {
        Advance(at - now);
        now = at;
        // Grows past full turns: at 9.0 s it is -1620 degrees, four and a half turns. Comparing
        // rotations rather than angles makes that harmless.
        const float turn = static_cast<float>(-180.0 * at);
        EXPECT_TRUE(SameRotation(kite().localRotation(),
                                 start * Quaternion::AngleAxis(turn, Vector3::Forward()), 0.05f))
            << "at " << at;
    }
    EXPECT_TRUE(spin.IsActive());
    spin.Kill();
    const Quaternion stopped = kite().localRotation();
    Advance(0.5);
    EXPECT_EQ(kite().localRotation(), stopped);
}

TEST_F(TweenTest, IncrementalRotationAddsTheTurnEachLoop) {
    DoLocalRotate(kite(), {0.f, 60.f, 0.f}, 1.f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    // One loop of 60 and half of the next give 90; three full loops give 180.
    Advance(1.5);
    EXPECT_TRUE(AnglesNear(kite().localEulerAngles(), {0.f, 90.f, 0.f}, 0.01f));
    Advance(1.5);
    EXPECT_TRUE(AnglesNear(kite().localEulerAngles(), {0.f, 180.f, 0.f}, 0.01f));
}

// The callback runs while the service is stepping its tweens, and it adds one, kills another and
// destroys an object with a third. The update has to survive its own set of tweens changing
// underneath it.
TEST_F(TweenTest, CompletionMayStartKillAndDestroy) {
    GameObject& doomed = scene->CreateObject("Doomed");
    int otherCompletions = 0;
    Tween other =
        DoLocalMove(doomed.transform(), {5.f, 0.f, 0.f}, 2.f).OnComplete([&] { ++otherCompletions; });
    Tween sibling = DoScale(kite(), 2.f, 2.f);
    // Declared outside so that the callback can store the new handle where the test still reaches
    // it.
    Tween next;
    Tween first = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 0.5f).OnComplete([&] {
        next = DoLocalMove(kite(), {1.f, 2.f, 0.f}, 0.5f).SetEase(Ease::Linear);
        sibling.Kill();
        Destroy(doomed);
    });
    Advance(0.5);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(sibling.IsActive());
    EXPECT_FALSE(other.IsActive());
    ASSERT_TRUE(next.IsActive());
    // If the new tween had already stepped in the frame that created it, y would be above 0.
    EXPECT_EQ(kite().localPosition(), (Vector3{1.f, 0.f, 0.f}))
        << "a tween born in a callback starts next frame";
    Advance(0.25);
    EXPECT_NEAR(kite().localPosition().y, 1.f, 1e-4f);
    Advance(0.25);
    EXPECT_FALSE(next.IsActive());
    EXPECT_EQ(otherCompletions, 0);
}

// Kill with completion writes the end value through this same setter, where 1 is above 0.5 and
// calls Kill again. That inner call has to find the tween already ending, or the two would call
// each other without end and the completion would run more than once.
TEST_F(TweenTest, SetterMayKillItsOwnTween) {
    float value = 0.f;
    Tween self;
    int completions = 0;
    self = To(
               *object, [&] { return value; },
               [&](const float& v) {
                   value = v;
                   if (v > 0.5f) self.Kill(true);
               },
               1.f, 1.f)
               .SetEase(Ease::Linear)
               .OnComplete([&] { ++completions; });
    // Started after the self-killing tween, so reaching its end shows that the service carried on
    // with the others.
    Tween later = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f);
    Advance(1.0);
    EXPECT_EQ(value, 1.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(self.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_EQ(kite().localPosition().x, 1.f);
}

TEST_F(TweenTest, HandlesOfReusedSlotsStayDead) {
    Tween old = DoLocalMove(kite(), {1.f, 0.f, 0.f}, 1.f);
    old.Kill();
    Tween fresh = DoLocalMove(kite(), {2.f, 0.f, 0.f}, 1.f).SetEase(Ease::Linear);
    // The fresh tween may now occupy the place the old one had, so a handle must also tell which
    // tween it was made for. A kill that went by place alone would end the wrong one.
    old.Kill();
    old.SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    Advance(0.5);
    // Linear halfway to 2 is 1. Had the old handle's in-back ease got through, x would be about
    // -0.18.
    EXPECT_NEAR(kite().localPosition().x, 1.f, 1e-4f);
}

TEST_F(TweenTest, KillTweensOfAnObject) {
    GameObject& dialog = scene->CreateObject("Dialog");
    int completions = 0;
    DoScale(dialog.transform(), 0.f, 0.5f).OnComplete([&] { ++completions; });
    DoLocalMove(dialog.transform(), {1.f, 0.f, 0.f}, 0.5f);
    Tween kept = DoScale(kite(), 2.f, 0.5f);
    // Returns the number of tweens it ended. Passing true completes them as Kill(true) does, so
    // the scale is at its target at once, without a tick.
    EXPECT_EQ(service->KillTweensOf(dialog, true), 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(dialog.transform().localScale(), Vector3::Zero());
    EXPECT_TRUE(kept.IsActive());
}

// Uses no services fixture, so no tween service exists while the tweens are created.
TEST(TweenServiceTest, WithoutAServiceTweensAreIgnoredAndReportedOnce) {
    Time::Reset();
    CaptureSink log;
    World world;
    world.scenes().Register("S", nullptr);
    GameObject& object = world.scenes().LoadSceneNow("S")->CreateObject("O");
    Tween first = DoScale(object.transform(), 2.f, 1.f);
    float value = 0.f;
    // With zero duration this tween would finish on the very next tick if it had been accepted, so
    // the unchanged value shows that it was ignored.
    Tween second = To(
        object, [&] { return value; }, [&](const float& v) { value = v; }, 1.f, 0.f);
    world.Tick(kFrame);
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(value, 0.f);
    // Two tweens were asked for but one error is logged, so a game without a service does not
    // flood its log.
    EXPECT_EQ(log.Count(LogLevel::Error, "Tweens: no tween service exists; tweens are ignored"), 1);
}

TEST(TweenServiceTest, HandlesFromAnEarlierServiceDoNotReachTheNextOne) {
    Time::Reset();
    World world;
    world.scenes().Register("S", nullptr);
    GameObject& object = world.scenes().LoadSceneNow("S")->CreateObject("O");
    // Declared outside the block so that the handle outlives the service that made it.
    Tween old;
    {
        TweenService first;
        old = DoScale(object.transform(), 2.f, 1.f);
    }
    // Created only after the first service is gone. Each service's first tween may well get the
    // same place, so the old handle must not match the fresh one.
    TweenService second;
    Tween fresh = DoScale(object.transform(), 3.f, 1.f);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
}  // namespace engine
