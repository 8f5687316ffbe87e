/*
 * Checks loading and unloading through the scene manager: progress and completion of an operation,
 * the error for an unregistered name, and which scene is active afterwards. Each test starts with
 * Boot loaded and Menu only registered, and drives the operations forward by ticking the world.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        world.scenes().Register("Boot", [](Scene& s) { s.CreateObject("BootObject"); });
        world.scenes().Register("Menu", [](Scene& s) { s.CreateObject("MenuObject"); });
        world.scenes().LoadSceneNow("Boot");
    }
    void Tick() { world.Tick(1.0 / 60.0); }
    World world;
    CaptureSink log;
};

TEST_F(SceneManagerTest, HeldLoadStopsAtNinetyPercentUntilAllowed) {
    auto op = world.scenes().LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    // Set before the first tick, so the load cannot activate the scene before it is held.
    op->allowSceneActivation = false;
    bool completed = false;
    op->OnCompleted([&](AsyncOperation&) { completed = true; });
    EXPECT_LT(op->progress(), 0.9f);
    Tick();
    EXPECT_GT(op->progress(), 0.f);
    EXPECT_LT(op->progress(), 0.9f) << "a load takes at least two frames";
    // More frames than the load needs, so a progress still at 0.9 means held, not slow.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(completed);
    // A held scene can already be looked up by name, but it is not live yet.
    Scene* menu = world.scenes().GetSceneByName("Menu");
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isLive());

    op->allowSceneActivation = true;
    Tick();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_TRUE(menu->isLive());
    // Finishing a load does not switch the active scene; that takes the explicit call below.
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Boot");
    EXPECT_TRUE(world.scenes().SetActiveScene(menu));
    EXPECT_EQ(world.scenes().GetActiveScene(), menu);
}

TEST_F(SceneManagerTest, UnknownSceneLogsAnErrorAndReportsFailure) {
    EXPECT_EQ(world.scenes().LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_EQ(
        log.Count(LogLevel::Error,
                  "Scene 'Nowhere' couldn't be loaded because it has not been added to the build settings."),
        1);
    Tick();
    EXPECT_EQ(world.scenes().loadedScenes().size(), 1u);
}

TEST_F(SceneManagerTest, UnloadByBuildIndexMovesTheActiveScene) {
    auto op = world.scenes().LoadSceneAsync("Menu");
    Tick();
    Tick();
    ASSERT_TRUE(op->isDone());
    // Index 0 is Boot, the first scene registered and the active one, so Menu has to take over.
    auto unload = world.scenes().UnloadSceneAsync(0);
    ASSERT_TRUE(unload);
    Tick();
    EXPECT_TRUE(unload->isDone());
    ASSERT_TRUE(world.scenes().GetActiveScene());
    EXPECT_EQ(world.scenes().GetActiveScene()->name(), "Menu");
}

}  // namespace
}  // namespace engine
