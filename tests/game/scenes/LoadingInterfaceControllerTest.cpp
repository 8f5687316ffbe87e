/*
 * Steps a LoadingInterfaceController through simulated frames and checks the bar it fills. A test
 * raises the toggle to show the screen, writes a value into the shared progress variable, ticks
 * the world, then reads the bar and the controller's finalValue and elapsedTime. The toggle comes
 * first because it also empties the bar. Below progress 1 the fill settles at half the progress;
 * at 1 the second half is filled by elapsed game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FloatVariableSO.h"
#include "game/scenes/LoadingInterfaceController.h"
#include "tests/support/FreshServices.h"

namespace kitefight {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A loading screen with its bar, its controller on an object that stays active, and the shared
// progress and toggle channel.
class LoadingScreenTest : public engine::testing::ServicesTest {
protected:
    LoadingScreenTest() {
        progress = &world.assets().Create<FloatVariableSO>("Progress");
        toggle = &world.assets().Create<BoolEventChannelSO>("Toggle");
        world.scenes().Register("Managers", nullptr);
        engine::Scene* scene = world.scenes().LoadSceneNow("Managers");
        engine::GameObject& root = scene->CreateObject("LoadingScreen");
        // The root stays inactive while the controller is added and wired, so the controller first
        // becomes active with its references already set.
        root.SetActive(false);
        screen = &root.CreateChild("LoadingInterface");
        bar = &screen->CreateChild("Bar").AddComponent<engine::Image>();
        bar->type = engine::Image::Type::Filled;
        // Switched off on its own, so activating the root below does not show the screen; that is
        // left to the toggle.
        screen->SetActive(false);
        controller = &root.AddComponent<LoadingInterfaceController>();
        controller->loadingProgress = progress;
        controller->fillImage = bar;
        controller->loadingInterface = screen;
        controller->toggleLoadingScreen = toggle;
        root.SetActive(true);
    }
    ~LoadingScreenTest() override { world.scenes().UnloadAll(); }

    void Run(double seconds) {
        // Rounded, not truncated: 1/60 has no exact binary form, and a quotient just under 15 for
        // 0.25 s would lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }

    FloatVariableSO* progress = nullptr;
    BoolEventChannelSO* toggle = nullptr;
    engine::GameObject* screen = nullptr;
    engine::Image* bar = nullptr;
    LoadingInterfaceController* controller = nullptr;
};

TEST_F(LoadingScreenTest, TheToggleShowsAndHidesTheScreenAndEachToggleEmptiesTheBar) {
    toggle->RaiseEvent(true);
    EXPECT_TRUE(screen->activeInHierarchy());
    progress->value = 0.8f;
    // A second is ample: at one bar per second, the climb to 0.4 takes 0.4 s.
    Run(1.0);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.4f);

    toggle->RaiseEvent(true);
    EXPECT_EQ(bar->fillAmount(), 0.f) << "a toggle while shown starts the bar again";
    EXPECT_TRUE(screen->activeInHierarchy());

    toggle->RaiseEvent(false);
    EXPECT_FALSE(screen->activeInHierarchy());
    EXPECT_EQ(bar->fillAmount(), 0.f);
    Run(0.5);
    EXPECT_EQ(bar->fillAmount(), 0.f) << "a hidden screen drives nothing";
}

TEST_F(LoadingScreenTest, BeforeTheLoadEndsTheBarShowsHalfTheProgress) {
    toggle->RaiseEvent(true);
    progress->value = 0.6f;
    Run(0.5);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(controller->finalValue, 0.3f);
}

TEST_F(LoadingScreenTest, AJumpToTheEndClimbsAtOneBarPerSecondThenFollowsTheHold) {
    toggle->RaiseEvent(true);
    progress->value = 1.f;
    // One bar per second until it meets the target rising from a half: t = 0.5 + t/4, at t = 2/3.
    Run(0.5);
    EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.01f);
    EXPECT_LT(bar->fillAmount(), controller->finalValue);
    Run(0.25);
    EXPECT_NEAR(bar->fillAmount(), controller->finalValue, 1e-5f);
    EXPECT_NEAR(bar->fillAmount(), 0.5f + 0.75f / 4.f, 0.01f);
    // 1.95 s in all, so the target is 0.5 + 1.95/4 = 0.9875, just short of full.
    Run(1.2);
    EXPECT_LT(bar->fillAmount(), 1.f);
    // 2.05 s in all: the target reached 1 at 2 s, and the elapsed time is expected to rest at
    // waitTime rather than run past it.
    Run(0.1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(controller->elapsedTime, controller->waitTime);
}

TEST_F(LoadingScreenTest, TheBarRunsOnGameTime) {
    toggle->RaiseEvent(true);
    progress->value = 1.f;
    // Stopped after the toggle and the jump to 1, so the 60 frames that follow have a full target
    // but no game time to climb with.
    engine::Time::SetTimeScale(0.f);
    Run(1.0);
    EXPECT_EQ(bar->fillAmount(), 0.f);
    EXPECT_EQ(controller->elapsedTime, 0.f);
}

}  // namespace
}  // namespace kitefight
