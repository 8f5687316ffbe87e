/*
 * Runs the ad service on the game's own ad provider, put together by the same builder as the game
 * content, with simulated frames in place of waiting. A load request takes a set time and ends in
 * the loaded flag or an error; a show request opens a card on the next frame, counts down to the
 * reward and then allows closing, which starts the next load. Engine time is global, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdmobAdsController.h"
#include "game/ads/HouseAdProvider.h"
#include "game/ads/HouseAdSettingsSO.h"
#include "game/content/scenes/AdService.h"
#include "game/core/DataControllerSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {
namespace {

using engine::LogLevel;

constexpr double kFrame = 1.0 / 60.0;

// The service as the content builds it, on the house-ad provider with its card.
class HouseAdProviderTest : public ::testing::Test {
protected:
    HouseAdProviderTest() {
        engine::Time::Reset();
        auto& reg = world.assets();
        settings = &reg.Create<HouseAdSettingsSO>("HouseAd");
        // Tests wait a little longer than these times, for example 1.1 seconds for one load.
        settings->loadSeconds = 1.f;
        settings->rewardSeconds = 3.f;
        assets.houseAdSettings = settings;
        assets.dataController = data = &reg.Create<DataControllerSO>("PlayerData");
        assets.adIds = &reg.Create<Ad_Ids>("Ids");
        assets.rewardedAdLoadedChannel = loaded = &reg.Create<VoidEventChannelSO>("Loaded");
        assets.rewardedAdCompleteChannel = complete = &reg.Create<VoidEventChannelSO>("Complete");
        assets.showRewardedAdChannel = show = &reg.Create<VoidEventChannelSO>("Show");
        complete->OnEventRaised.Add(this, [this] { ++rewards; });
        world.scenes().Register("Managers", nullptr);
        scene = world.scenes().LoadSceneNow("Managers");
    }
    ~HouseAdProviderTest() override {
        complete->OnEventRaised.Remove(this);
        world.scenes().UnloadAll();
        // Some tests leave the time scale at 0, which would otherwise carry over into the next
        // test.
        engine::Time::Reset();
    }

    // Separate from the constructor so that a test can first change the settings or the time scale
    // the service will start with.
    void Build() {
        parts = BuildAdService(scene->CreateObject("Managers"), world.assets(), assets);
        provider = parts.provider;
    }
    void Run(double seconds) {
        // Rounds because the division may come out just under a whole number, and a plain cast
        // would then lose a frame. 1.1 seconds gives 66 frames.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    bool CloseShown() const { return parts.close->gameObject().activeInHierarchy(); }

    engine::World world;
    engine::CaptureSink log;
    AdServiceAssets assets;
    HouseAdSettingsSO* settings = nullptr;
    DataControllerSO* data = nullptr;
    VoidEventChannelSO* loaded = nullptr;
    VoidEventChannelSO* complete = nullptr;
    VoidEventChannelSO* show = nullptr;
    engine::Scene* scene = nullptr;
    AdServiceParts parts;
    HouseAdProvider* provider = nullptr;
    int rewards = 0;
};

TEST_F(HouseAdProviderTest, ALoadTakesItsSecondsOfRealTimeEvenWhileThePauseHoldsTheGame) {
    // With the scale at 0 game time stands still, so only real time can complete the load: not yet
    // after 0.5 seconds, but done after 1.1.
    engine::Time::SetTimeScale(0.f);
    Build();
    Run(0.5);
    EXPECT_EQ(provider->loadsStarted(), 1);
    EXPECT_FALSE(data->isRewardedAdLoaded);
    Run(0.6);
    EXPECT_TRUE(data->isRewardedAdLoaded);
    EXPECT_EQ(
        log.Count(LogLevel::Info, "Rewarded ad loaded with response : house ad, served by the game itself"),
        1);
}

TEST_F(HouseAdProviderTest, FailingLoadsShowTheRetriesThenTheNextTriggerLoadsOnce) {
    // One more than the service tries by itself, so the first load requested by hand fails as
    // well.
    settings->failLoads = 4;
    Build();
    // Enough for three loads of one second each, one after the other.
    Run(3.5);
    EXPECT_EQ(provider->loadsStarted(), 3) << "the first load and two retries";
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Rewarded ad failed to load an ad with error : No fill: the house "
                        "ad is set to fail this load."),
              3);
    Run(2.0);
    EXPECT_EQ(provider->loadsStarted(), 3) << "the service waits for the next trigger";

    show->RaiseEvent();  // fails too: the fourth
    Run(1.5);
    EXPECT_EQ(provider->loadsStarted(), 4);
    show->RaiseEvent();  // the fifth succeeds
    Run(1.5);
    EXPECT_EQ(provider->loadsStarted(), 5);
    EXPECT_TRUE(data->isRewardedAdLoaded);
    // The success clears the two retries used up by the first run of failures.
    EXPECT_EQ(parts.controller->rewardedRetries(), 0);
}

TEST_F(HouseAdProviderTest, TheCardCountsDownGrantsTheRewardThenOffersItsCloseButton) {
    Build();
    Run(1.1);
    ASSERT_TRUE(data->isRewardedAdLoaded);
    EXPECT_FALSE(parts.card->activeInHierarchy()) << "an ad is never shown unasked";

    show->RaiseEvent();
    // The card opens on the frame after the request, and opening is also what clears the loaded
    // flag.
    world.Tick(kFrame);
    EXPECT_TRUE(parts.card->activeInHierarchy());
    EXPECT_FALSE(data->isRewardedAdLoaded);
    EXPECT_EQ(parts.countdown->text, "Reward in 3");
    EXPECT_FALSE(CloseShown());
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad recorded an impression."), 1);

    engine::Time::SetTimeScale(0.f);  // the count runs on real time
    Run(1.5);
    // About 1.5 of the 3 seconds remain and the text says 2, so the count is rounded up.
    EXPECT_EQ(parts.countdown->text, "Reward in 2");
    provider->CloseCard();  // not before the reward
    EXPECT_TRUE(parts.card->activeInHierarchy());
    // Together with the 1.5 seconds before, this passes the 3 seconds for the reward.
    Run(1.6);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(parts.countdown->text, "Reward earned: one scissor");
    EXPECT_TRUE(CloseShown());
    Run(2.0);
    EXPECT_EQ(rewards, 1) << "one show, one reward";

    log.Clear();
    parts.close->onClick.Invoke();
    EXPECT_FALSE(parts.card->activeInHierarchy());
    // Closing logs the release of the ad, the new load and the closing itself, in that order.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines().back().text, "Rewarded ad full screen content closed.");
    Run(1.1);
    EXPECT_TRUE(data->isRewardedAdLoaded) << "the next ad is ready";
}

TEST_F(HouseAdProviderTest, AnAdReleasedBeforeItOpensShowsNoCard) {
    Build();
    Run(1.1);
    show->RaiseEvent();
    show->RaiseEvent();  // in the same frame: the shown ad is replaced before it opens
    world.Tick(kFrame);
    EXPECT_FALSE(parts.card->activeInHierarchy());
    // The second request started a load of its own, which needs its full second.
    Run(1.1);
    EXPECT_TRUE(data->isRewardedAdLoaded) << "the replacement is ready";
    show->RaiseEvent();
    world.Tick(kFrame);
    EXPECT_TRUE(parts.card->activeInHierarchy());
}

TEST_F(HouseAdProviderTest, ATapOnTheOfferIsAClick) {
    Build();
    Run(1.1);
    show->RaiseEvent();
    world.Tick(kFrame);
    parts.offer->onClick.Invoke();
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad was clicked."), 1);
}

TEST_F(HouseAdProviderTest, WithoutACardTheAdFailsToOpenAndTheServiceLoadsAgain) {
    Build();
    // Taken away after the build, so everything else is wired as in the game. The failure is
    // reported on the frame that would have opened the card.
    provider->card = nullptr;
    Run(1.1);
    show->RaiseEvent();
    world.Tick(kFrame);
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Rewarded ad failed to open full screen content with error : The house ad has no "
                        "card to show on."),
              1);
    // The first load and the one the service starts after the failed showing.
    EXPECT_EQ(provider->loadsStarted(), 2);
    EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace kitefight
