/*
 * Checks the gate in front of an analytics sink: events are dropped with a warning until a
 * start-up component in a scene has had its first frame, and are passed on after that. One test
 * wires the component by hand, the other uses the builder of the game content and the instance
 * shared through the world's assets.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/ads/GAInitializer.h"
#include "game/ads/GameAnalytics.h"
#include "game/content/scenes/AdService.h"
#include "game/content/scenes/GameContent.h"

namespace kitefight {
namespace {

using Event = MemoryAnalytics::Event;

TEST(GameAnalyticsTest, NothingIsSentBeforeTheInitializerHasStarted) {
    engine::World world;
    engine::CaptureSink log;
    MemoryAnalytics sink;
    GameAnalytics analytics(&sink);
    world.scenes().Register("MainMenu", nullptr);
    engine::Scene* scene = world.scenes().LoadSceneNow("MainMenu");

    // Dropped for good: the list compared at the end holds only the later event.
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level 1");
    EXPECT_TRUE(sink.events.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Analytics not started yet; dropped start Level 1."), 1);

    scene->CreateObject("GAInitializer").AddComponent<GAInitializer>().analytics = &analytics;
    world.Tick(1.0 / 60.0);
    EXPECT_TRUE(analytics.isInitialized());
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level 1");
    EXPECT_EQ(sink.events, (std::vector<Event>{{ProgressionStatus::Complete, "Level 1"}}));
    // The component points at analytics, a local that is destroyed before world, so the scene is
    // unloaded while both still exist.
    world.scenes().UnloadAll();
}

TEST(GameAnalyticsTest, TheRunsAnalyticsStartWithTheStartUpTheContentBuilds) {
    engine::World world;
    engine::CaptureSink log;
    GameAnalytics& analytics = GameAnalyticsOf(world.assets());
    EXPECT_EQ(&GameAnalyticsOf(world.assets()), &analytics) << "one for the run";
    MemoryAnalytics sink;
    // Set before the first frame, so the events sent after the start arrive here.
    analytics.sink = &sink;
    world.scenes().Register("MainMenu", nullptr);
    engine::Scene* scene = world.scenes().LoadSceneNow("MainMenu");

    BuildAnalyticsStart(scene->CreateObject("Managers"), world.assets());
    EXPECT_FALSE(analytics.isInitialized()) << "it starts with the scene's first frame";
    world.Tick(1.0 / 60.0);
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level 2");
    EXPECT_EQ(sink.events, (std::vector<Event>{{ProgressionStatus::Start, "Level 2"}}));
    world.scenes().UnloadAll();
}

}  // namespace
}  // namespace kitefight
