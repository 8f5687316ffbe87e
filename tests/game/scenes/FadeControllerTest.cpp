/*
 * Drives the fade component through its event channel in fixed frames and reads the result from
 * the alpha of the image. The tests run one fade after another and two overlapping ones, where
 * each fade adds its own change to the colour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/scenes/FadeController.h"
#include "tests/support/FreshServices.h"

namespace kitefight {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class FadeTest : public engine::testing::ServicesTest {
protected:
    FadeTest() {
        channel = &world.assets().Create<FadeEventChannelSO>("Fade");
        world.scenes().Register("Managers", nullptr);
        engine::Scene* scene = world.scenes().LoadSceneNow("Managers");
        engine::GameObject& canvas = scene->CreateObject("FadeCanvas");
        // The canvas is inactive while the component is added and given its image and channel, so
        // the component first becomes active with both set.
        canvas.SetActive(false);
        image = &canvas.CreateChild("FadeImage").AddComponent<engine::Image>();
        image->color = engine::Color{0.f, 0.f, 0.f, 0.f};
        auto& controller = canvas.AddComponent<FadeController>();
        controller.fadeImage = image;
        controller.fadeChannel = channel;
        canvas.SetActive(true);
    }
    ~FadeTest() override { world.scenes().UnloadAll(); }

    void Run(double seconds) {
        // Rounds because the frame length is not exact in binary: a quotient just under 15 would
        // be cut to 14 frames, and the fade would be checked one frame early.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }

    FadeEventChannelSO* channel = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(FadeTest, FadeOutDarkensFullyInItsDurationAndFadeInClearsAgain) {
    channel->FadeOut(0.5f);
    Run(0.25);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 1.f);
    // Completes 30 frames, exactly the half second of the fade, so full darkness is due on its
    // last frame and not one later.
    Run(0.25);
    EXPECT_FLOAT_EQ(image->color.a, 1.f);
    EXPECT_EQ(image->color.r, 0.f);

    channel->FadeIn(0.5f);
    Run(0.5);
    EXPECT_NEAR(image->color.a, 0.f, 1e-6f);
}

TEST_F(FadeTest, AFadeStartedDuringAnotherAddsToItAndEndsAtTheSum) {
    channel->FadeOut(0.5f);
    Run(0.25);
    const float halfway = image->color.a;
    channel->FadeIn(0.5f);  // from `halfway` back to transparent, while the first still runs
    world.Tick(kFrame);
    const float next = image->color.a;
    EXPECT_LT(std::fabs(next - halfway), 0.1f) << "the second fade adds to the first, it does not jump";
    // Long enough for both: the first fade has about 0.25 seconds left and the second just under
    // 0.5.
    Run(0.6);
    // The first fade brings its whole +1, the second takes off the colour it started from (about
    // `halfway`, read at its first step): the image ends at neither fade's target.
    EXPECT_NEAR(image->color.a, 1.f - halfway, 0.05f);
    // If the second fade had replaced the first, the image would have ended fully transparent.
    EXPECT_GT(image->color.a, 0.1f);
}

}  // namespace
}  // namespace kitefight
