/*
 * Checks the scene loader from request to scene-ready: the order and timing of its messages, which
 * scenes are loaded at each stage, and what happens to requests that cannot be served. Most tests
 * raise a load channel, tick past a known point of the timeline and look at the fixture's records.
 * The timeline is a half-second wait in game time, a load spread over frames, then a hold in real
 * time with progress at 1. The arguments of a request are the scene, whether to show the loading
 * screen and whether to fade.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TexturePainter.h"
#include "engine/time/Time.h"
#include "tests/game/scenes/SceneFlowTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight::sceneflowtest {
namespace {

using ::testing::ElementsAre;

TEST_F(SceneLoaderTest, ARequestWithFadeRunsTheWholeTimelineInOrder) {
    // Loads a first scene so that the request under test has something to unload; its messages are
    // then cleared away.
    loadMenu->RaiseEvent(menu, true, false);
    RunUntilIdle();
    ASSERT_EQ(ActiveScene(), "Menu");
    messages.clear();
    const int menuSerial = SceneMarker::made;

    const double requested = engine::Time::realtimeSinceStartup();
    loadGameplay->RaiseEvent(gameplay, true, true);
    EXPECT_TRUE(loader->isLoading);
    // Already sent when RaiseEvent returns, with no tick in between.
    EXPECT_THAT(Said(), ElementsAre("fade out 0.5 opaque"));

    // The old scene stays for the whole fade; then it goes and the new one loads with the screen up.
    Run(0.45);
    EXPECT_TRUE(Loaded("Menu"));
    EXPECT_EQ(Find("loading screen on"), nullptr);
    // 27 frames have passed and the wait is 30, so about three more are needed; the limit of ten
    // ends the loop if the screen does not come.
    for (int i = 0; i < 10 && Find("loading screen on") == nullptr; ++i) Tick();
    ASSERT_NE(Find("loading screen on"), nullptr);
    EXPECT_NEAR(Find("loading screen on")->realTime - requested, 0.5, 1.5 * kFrame);

    // Progress starts at 0 and goes up once per frame to the held 0.9, then to 1 for the hold.
    std::vector<float> published{progress->value};
    // Takes one sample per frame, and gives up at ten if the progress does not reach 1.
    while (progress->value < 1.f && published.size() < 10) {
        Tick();
        published.push_back(progress->value);
    }
    EXPECT_FALSE(Loaded("Menu"));
    // The menu load left the progress at 1, so a 0 here shows that the loader starts it over for
    // the new load.
    EXPECT_EQ(published.front(), 0.f);
    EXPECT_EQ(published.back(), 1.f);
    EXPECT_GE(published.size(), 3u) << "the load is spread over frames";
    for (size_t i = 1; i < published.size(); ++i) EXPECT_GE(published[i], published[i - 1]);
    // The loop ended on the frame that published 1, which is where the hold begins.
    const double holdStarted = engine::Time::realtimeSinceStartup();

    RunUntilIdle();
    EXPECT_NEAR(Find("scene ready")->realTime - holdStarted, SceneLoader::kHoldMilliseconds / 1000.0,
                2.5 * kFrame);
    EXPECT_THAT(Said(), ElementsAre("fade out 0.5 opaque", "loading screen on", "loading screen off",
                                    "fade in 0.5 transparent", "scene ready"));
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_EQ(loader->currentlyLoadedScene, gameplay);
    // Two markers were made, one per scene; a single one alive means the menu's was destroyed with
    // its scene.
    EXPECT_EQ(SceneMarker::alive, 1);
    EXPECT_GT(SceneMarker::made, menuSerial);
}

TEST_F(SceneLoaderTest, FirstRequestUnloadsNothingAndWaitsHalfASecondEvenWithoutFade) {
    loadMenu->RaiseEvent(menu, false, false);
    EXPECT_TRUE(messages.empty());
    Run(0.45);
    // Nothing is built yet at 0.45 s: the wait applies even though there is no fade to wait for.
    EXPECT_EQ(SceneMarker::made, 0);
    RunUntilIdle();
    EXPECT_THAT(Said(), ElementsAre("scene ready"));
    EXPECT_EQ(progress->value, 1.f);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_TRUE(Loaded("Managers"));
    // An empty log also shows that the loader heard the request, as an unheard one is logged.
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(SceneLoaderTest, ASecondRequestDuringALoadIsDroppedAndOneAfterItIsServed) {
    loadMenu->RaiseEvent(menu, true, false);
    // Past the half-second wait, so the second request arrives while the first is still being
    // served.
    Run(1.0);
    loadGameplay->RaiseEvent(gameplay, true, true);
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Menu");
    // The dropped request asked for a fade and the first did not, so this message could only come
    // from the second.
    EXPECT_EQ(Find("fade out 0.5 opaque"), nullptr);
    EXPECT_EQ(log.lines().size(), 0u);

    loadGameplay->RaiseEvent(gameplay, false, true);
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Gameplay");
}

TEST_F(SceneLoaderTest, ASceneReadyListenerMayRequestTheNextLoadAtOnce) {
    bool chained = false;
    ready->OnEventRaised.Add(&chained, [&] {
        // The loader has to be idle before it raises scene-ready, or the request made here would
        // be dropped.
        EXPECT_FALSE(loader->isLoading);
        // The second load raises scene-ready too; without the flag it would request a third, and
        // so on.
        if (!chained) loadGameplay->RaiseEvent(gameplay, false, false);
        chained = true;
    });
    loadMenu->RaiseEvent(menu, false, false);
    // Stops on the frame of the chained request, so that load is still running when isLoading is
    // checked.
    for (int i = 0; i < 600 && !chained; ++i) Tick();
    ASSERT_TRUE(chained);
    EXPECT_TRUE(loader->isLoading) << "the request made on scene-ready was accepted";
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Gameplay");
    // The listener refers to locals of this test, and the channel outlives them.
    ready->OnEventRaised.Remove(&chained);
}

TEST_F(SceneLoaderTest, RestartReplacesTheSceneWithAFreshInstance) {
    loadGameplay->RaiseEvent(gameplay, true, false);
    RunUntilIdle();
    const int first = SceneMarker::made;
    loadGameplay->RaiseEvent(gameplay, false, true);
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Gameplay");
    // The descriptor is the one already loaded, so only the marker counts can show that the scene
    // was really replaced.
    EXPECT_EQ(SceneMarker::made, first + 1);
    EXPECT_EQ(SceneMarker::alive, 1);
}

TEST_F(SceneLoaderTest, TheWaitIsGameTimeAndTheHoldIsRealTime) {
    engine::Time::SetTimeScale(0.f);
    loadMenu->RaiseEvent(menu, true, false);
    // Six times the wait in frames, but with the scale at 0 none of it is game time.
    Run(3.0);
    EXPECT_EQ(Find("loading screen on"), nullptr) << "the wait does not pass while the clock is stopped";
    engine::Time::SetTimeScale(1.f);
    Run(0.55);
    ASSERT_NE(Find("loading screen on"), nullptr);
    // Stopped again during the hold: the hold still ends on time.
    engine::Time::SetTimeScale(0.f);
    // Has to stay longer than what is left of the load plus kHoldMilliseconds; raise it if the
    // hold grows.
    Run(2.2);
    EXPECT_FALSE(loader->isLoading);
    EXPECT_EQ(ActiveScene(), "Menu");
}

// A picture a scene made while it loaded is painted by the painter's workers during the hold, before
// the scene shows: nothing is left to paint when its first frame needs it.
TEST_F(SceneLoaderTest, TheLoadedScenesPicturesArePaintedBehindTheLoadingScreen) {
    // With a single worker, the thread that paints is either that worker or the test's own thread.
    engine::TexturePainter painter(1);
    // Shared with the paint function, which the texture may keep after this test's locals are
    // gone. A default thread id stands for no thread, so it doubles as "not painted yet".
    auto paintedOn = std::make_shared<std::atomic<std::thread::id>>();
    world.assets().Create<engine::Texture>("LoadedPicture", 4, 4, [paintedOn] {
        *paintedOn = std::this_thread::get_id();
        return std::vector<uint32_t>(16, 7u);
    });
    loadMenu->RaiseEvent(menu, true, false);
    Run(1.0);  // past the wait, the load and into the hold
    // Waits for the worker without ticking the world, so the loader cannot finish its hold in the
    // meantime.
    painter.WaitIdle();
    EXPECT_TRUE(loader->isLoading) << "still holding";
    EXPECT_NE(paintedOn->load(), std::thread::id{}) << "painted during the hold";
    EXPECT_NE(paintedOn->load(), std::this_thread::get_id()) << "by a worker";
}

// One request for the scene that is not in the build, with the messages the loader should send for
// it.
struct FailedRequest {
    const char* name;
    bool showLoadingScreen;
    bool fade;
    std::vector<std::string> said;
};

class SceneLoaderFailureTest : public SceneLoaderTest, public ::testing::WithParamInterface<FailedRequest> {};

TEST_P(SceneLoaderFailureTest, AMissingSceneLeavesThePlayerWhereTheyAreAndTheLoaderFree) {
    loadMenu->RaiseEvent(menu, false, false);
    RunUntilIdle();
    messages.clear();
    log.Clear();

    loadGameplay->RaiseEvent(missing, GetParam().showLoadingScreen, GetParam().fade);
    // Twice the wait, so the failure has come and gone.
    Run(1.0);
    EXPECT_FALSE(loader->isLoading);
    EXPECT_EQ(log.Count(engine::LogLevel::Error,
                        "The scene 'NotInTheBuild' could not be loaded; the current scene stays."),
              1);
    EXPECT_EQ(Said(), GetParam().said);
    EXPECT_EQ(ActiveScene(), "Menu");
    EXPECT_EQ(SceneMarker::alive, 1);
    EXPECT_EQ(loader->currentlyLoadedScene, menu);

    // A load that succeeds right after the failure proves the loader was left free, and that the
    // menu could still be unloaded.
    loadGameplay->RaiseEvent(gameplay, false, false);
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Gameplay");
    EXPECT_FALSE(Loaded("Menu"));
}

// With a fade the view is already covered when the load fails, so it must be faded in again. The
// loading screen is asked for in both cases but appears in neither list: it must not come up for a
// scene that cannot load.
INSTANTIATE_TEST_SUITE_P(Requests, SceneLoaderFailureTest,
                         ::testing::Values(FailedRequest{"WithFadeAndLoadingScreen",
                                                         true,
                                                         true,
                                                         {"fade out 0.5 opaque", "fade in 0.5 transparent"}},
                                           FailedRequest{"WithoutFade", true, false, {}}),
                         engine::testing::CaseName());

TEST_F(SceneLoaderTest, WithTheManagersGoneARequestIsDroppedWithTheNoListenerMessage) {
    // An inactive loader no longer listens. The fixture records only what the loader sends, so the
    // load channels have no listener left and log once per request, two in all.
    loader->gameObject().SetActive(false);
    loadMenu->RaiseEvent(menu, true, false);
    loadGameplay->RaiseEvent(gameplay, true, true);
    Run(3.0);
    EXPECT_EQ(SceneMarker::made, 0);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Info,
                  "A Scene loading was requested, but nobody picked it up. Check why there is no "
                  "SceneLoader already present, and make sure it's listening on this Load Event channel."),
        2);
    EXPECT_EQ(log.lines().size(), 2u);

    loader->gameObject().SetActive(true);
    loadMenu->RaiseEvent(menu, true, false);
    RunUntilIdle();
    EXPECT_EQ(ActiveScene(), "Menu");
}

}  // namespace
}  // namespace kitefight::sceneflowtest
