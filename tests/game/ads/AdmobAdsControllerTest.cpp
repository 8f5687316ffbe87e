/*
 * Drives the rewarded-ad service against a scripted SDK, so a test decides when a load is answered
 * and what the ad then reports. Show requests go in through one event channel; results are read
 * from the captured log, the other two channels, the flag in the player data and the counters of
 * the fake ad. The fixture leaves the SDK initialisation unanswered, so a test has to answer it
 * before there is a load to succeed or fail. Loads are answered oldest first, and answering one
 * that was never asked for throws from the fake's at().
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/AdmobAdsController.h"
#include "game/core/DataControllerSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "tests/game/ads/AdsTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight {
namespace {

using adstest::FakeAd;
using adstest::FakeSdk;
using engine::LogLevel;

// Goes in through the ids asset and has to come out again in the load request the SDK receives.
constexpr const char* kUnit = "unit/rewarded";

// The service on its own object, started on a scripted SDK; the initialisation is answered.
class AdmobAdsControllerTest : public ::testing::Test {
protected:
    // The object is inactive while the service gets its pointers, so it is never activated with a
    // channel or the SDK still null. The closing Tick gives it its first frame, after which both
    // start calls have reached the SDK.
    AdmobAdsControllerTest() {
        auto& assets = world.assets();
        data = &assets.Create<DataControllerSO>("PlayerData");
        ids = &assets.Create<Ad_Ids>("Ad_Ids");
        ids->admobRewardedVideoId = kUnit;
        loaded = &assets.Create<VoidEventChannelSO>("Loaded");
        complete = &assets.Create<VoidEventChannelSO>("Complete");
        show = &assets.Create<VoidEventChannelSO>("Show");
        // The last argument tells apart handlers with the same owner; the destructor has to pass
        // the same owner and number to remove them.
        loaded->OnEventRaised.Add(
            this, [this] { ++loadedRaises; }, 1);
        complete->OnEventRaised.Add(
            this, [this] { ++completeRaises; }, 2);

        world.scenes().Register("Managers", nullptr);
        scene = world.scenes().LoadSceneNow("Managers");
        object = &scene->CreateObject("AdService");
        object->SetActive(false);
        service = &object->AddComponent<AdmobAdsController>();
        service->dataController = data;
        service->ad_Ids = ids;
        service->rewardedAdLoadedChannel = loaded;
        service->rewardedAdCompleteChannel = complete;
        service->showRewardedAdChannel = show;
        service->sdk = &sdk;
        object->SetActive(true);
        Tick();
    }

    // The handlers capture this fixture, so they go first. The scene is unloaded here rather than
    // left to the world's destructor, because sdk and log are declared after world and are
    // destroyed before it, while the service still points at sdk.
    ~AdmobAdsControllerTest() override {
        loaded->OnEventRaised.Remove(this, 1);
        complete->OnEventRaised.Remove(this, 2);
        world.scenes().UnloadAll();
    }

    void Tick() { world.Tick(1.0 / 60.0); }
    // Answers with a default status. The at(0) throws if the service never asked to be
    // initialised.
    void Initialized() { sdk.initializations.at(0)(RewardedAdSdk::InitializationStatus{}); }
    // Started, initialised and holding a loaded ad; the log starts empty.
    std::shared_ptr<FakeAd> Ready() {
        // Initialisation has to come first, since it is what makes the service ask for the load
        // that Succeed answers. Clearing the log afterwards lets a test compare the whole of
        // Texts() with only what it caused itself.
        Initialized();
        auto ad = sdk.Succeed();
        log.Clear();
        return ad;
    }
    // Keeps the order but drops the level, so tests that care about the level check it through
    // log.Count.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& line : log.lines()) texts.push_back(line.text);
        return texts;
    }
    int ErrorsStartingWith(const std::string& prefix) const {
        int n = 0;
        // rfind with position 0 can match only at the start of the text, so this is a prefix test.
        // The && binds tighter than the ?:, so a line adds 1 only if it is an error and has the
        // prefix.
        for (const auto& line : log.lines())
            n += line.level == LogLevel::Error && line.text.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    // Declared first and so destroyed last: the scene and the assets behind the raw pointers below
    // belong to it.
    engine::World world;
    engine::CaptureSink log;
    FakeSdk sdk;
    engine::Scene* scene = nullptr;
    engine::GameObject* object = nullptr;
    AdmobAdsController* service = nullptr;
    DataControllerSO* data = nullptr;
    Ad_Ids* ids = nullptr;
    VoidEventChannelSO* loaded = nullptr;
    VoidEventChannelSO* complete = nullptr;
    VoidEventChannelSO* show = nullptr;
    int loadedRaises = 0;
    int completeRaises = 0;
};

TEST_F(AdmobAdsControllerTest, StartSwitchesEventsToTheMainThreadThenLoadsOnceInitialised) {
    // The order matters: the main-thread switch is made before the SDK is given its first
    // callback.
    EXPECT_EQ(sdk.calls, (std::vector<std::string>{"main-thread on", "initialize"}));
    Tick();
    EXPECT_TRUE(sdk.loads.empty()) << "no load before the initialisation completes";

    // The false status still leads to a load, so the service treats the callback itself as the
    // signal to go on.
    sdk.initializations.at(0)(RewardedAdSdk::InitializationStatus{false});  // whatever the status
    ASSERT_EQ(sdk.loads.size(), 1u);
    EXPECT_EQ(sdk.loads[0].adUnitId, kUnit);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Loading rewarded ad."}));
    // A further frame adds no request; loading follows from events, not from ticking.
    Tick();
    EXPECT_EQ(sdk.loads.size(), 1u);
}

TEST_F(AdmobAdsControllerTest, ThreeFailuresGiveUpThenEveryTriggerMakesOneAttempt) {
    // The first failure starts load 2 with the counter at 1, the second starts load 3 with the
    // counter at 2, and the third starts nothing. That makes three loads, none outstanding.
    Initialized();
    sdk.Fail();
    sdk.Fail();
    sdk.Fail();
    EXPECT_EQ(sdk.loads.size(), 3u) << "the first attempt and two retries";
    EXPECT_EQ(sdk.outstanding(), 0u);
    EXPECT_EQ(service->rewardedRetries(), 2);
    EXPECT_EQ(ErrorsStartingWith("Rewarded ad failed to load an ad with error : "), 3);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad failed to load an ad with error : No fill."), 3);
    EXPECT_EQ(service->rewardedAd(), nullptr);

    log.Clear();
    // With no ad held, the request both starts load 4 and reports that nothing is ready. The
    // counter stays at 2, so when load 4 fails there is no retry and the count of loads remains 4.
    show->RaiseEvent();
    EXPECT_EQ(sdk.loads.size(), 4u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Loading rewarded ad.", "Rewarded ad is not ready yet."}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad is not ready yet."), 1);
    sdk.Fail();
    EXPECT_EQ(sdk.loads.size(), 4u) << "no retry once the retries are used up";
    EXPECT_EQ(service->rewardedRetries(), 2);
    EXPECT_EQ(loadedRaises, 0);
    EXPECT_FALSE(data->isRewardedAdLoaded);
}

TEST_F(AdmobAdsControllerTest, ASuccessResetsTheRetriesForTheNextRunOfFailures) {
    Initialized();
    sdk.Fail();
    EXPECT_EQ(service->rewardedRetries(), 1);
    // This answers load 2, the retry, and puts the counter back from 1 to 0.
    auto first = sdk.Succeed();
    EXPECT_EQ(service->rewardedRetries(), 0);

    // Two loads have been made so far. The show request makes the third, the first two failures
    // add the fourth and fifth, and the last adds none, which gives 5 loads and a counter of 2
    // again. Without the reset only one retry would have been left.
    first->canShow = false;
    show->RaiseEvent();  // a not-showable ad: a new load, which fails three times
    sdk.Fail();
    sdk.Fail();
    sdk.Fail();
    EXPECT_EQ(sdk.loads.size(), 2u + 3u);
    EXPECT_EQ(service->rewardedRetries(), 2);
}

TEST_F(AdmobAdsControllerTest, ALoadRaisesTheLoadedChannelBeforeTheFlagIsSet) {
    std::vector<bool> flagAtRaise;
    // The flag has to be sampled inside the raise, as it is already true once Succeed returns. The
    // vector's address serves as the owner key, and the handler is removed before the vector goes
    // out of scope.
    loaded->OnEventRaised.Add(&flagAtRaise, [&] { flagAtRaise.push_back(data->isRewardedAdLoaded); });
    Initialized();
    auto ad = sdk.Succeed();
    loaded->OnEventRaised.Remove(&flagAtRaise);

    EXPECT_EQ(flagAtRaise, (std::vector<bool>{false}));
    EXPECT_TRUE(data->isRewardedAdLoaded);
    EXPECT_EQ(service->rewardedAd(), ad.get());
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad loaded with response : fake network, test fill"), 1);
}

TEST_F(AdmobAdsControllerTest, AnAdWithoutResponseInformationLogsAnEmptyResponse) {
    Initialized();
    auto ad = std::make_shared<FakeAd>();
    ad->responseInfo.reset();
    // Calls the stored callback directly because Succeed makes its own ad, which has response
    // information. This bypasses the fake's count of answered loads, so outstanding() would still
    // report 1 here.
    sdk.loads.at(0).onLoaded(ad, std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad loaded with response : "), 1);
}

TEST_F(AdmobAdsControllerTest, AFullCycleShowsRewardsClosesInOrderAndLoadsTheNext) {
    auto ad = Ready();
    show->RaiseEvent();
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Showing rewarded ad."}));

    // The fake's Show only stores the reward callback, so opening, reward and closing are raised
    // by hand in the order of a real showing.
    ad->OnAdFullScreenContentOpened();
    EXPECT_FALSE(data->isRewardedAdLoaded);
    ad->onReward(AdReward{10.0, "coins"});
    EXPECT_EQ(completeRaises, 1);
    // The amount is a double, yet a whole number is logged without decimals.
    EXPECT_EQ(log.Count(LogLevel::Info, "Rewarded ad granted a reward: 10 coins"), 1);

    log.Clear();
    ad->OnAdFullScreenContentClosed();
    // The old ad is destroyed and the next load requested before the closing itself is logged.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Destroying rewarded ad.", "Loading rewarded ad.",
                                                 "Rewarded ad full screen content closed."}));
    EXPECT_EQ(ad->destroys, 1);
    EXPECT_EQ(service->rewardedAd(), nullptr);
    EXPECT_EQ(sdk.outstanding(), 1u);
    auto next = sdk.Succeed();
    // One raise comes from the load in Ready, the other from the replacement.
    EXPECT_EQ(loadedRaises, 2);
    EXPECT_TRUE(data->isRewardedAdLoaded);
}

// name labels the generated test; line is the full log text expected for the amount and type.
struct RewardCase {
    const char* name;
    double amount;
    const char* type;
    const char* line;
};

class RewardTest : public AdmobAdsControllerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, EachRewardRaisesTheCompleteChannelOnce) {
    auto ad = Ready();
    show->RaiseEvent();
    ad->onReward(AdReward{GetParam().amount, GetParam().type});
    EXPECT_EQ(completeRaises, 1);
    EXPECT_EQ(log.Count(LogLevel::Info, GetParam().line), 1);
    // The same reward again raises the channel again: the service passes rewards on as they come
    // and does not filter repeats.
    ad->onReward(AdReward{GetParam().amount, GetParam().type});
    EXPECT_EQ(completeRaises, 2);
}

// An empty type still leaves the space after the number, hence the blank at the end of the first
// line. 1e6 has to be written out in full, not as 1e+06.
INSTANTIATE_TEST_SUITE_P(
    Amounts, RewardTest,
    ::testing::Values(RewardCase{"Nothing", 0.0, "", "Rewarded ad granted a reward: 0 "},
                      RewardCase{"Fraction", 2.5, "gems", "Rewarded ad granted a reward: 2.5 gems"},
                      RewardCase{"Large", 1e6, "coins", "Rewarded ad granted a reward: 1000000 coins"}),
    engine::testing::CaseName());

TEST_F(AdmobAdsControllerTest, ANotShowableAdIsReplacedAndTheFlagStaysUntilAnAdOpens) {
    auto ad = Ready();
    ad->canShow = false;
    show->RaiseEvent();
    EXPECT_EQ(ad->shows, 0);
    EXPECT_EQ(ad->destroys, 1);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Destroying rewarded ad.", "Loading rewarded ad.",
                                                 "Rewarded ad is not ready yet."}));
    // Still true although the ad is destroyed and its replacement has not arrived, so the flag
    // alone does not prove that an ad can be shown.
    EXPECT_TRUE(data->isRewardedAdLoaded);
    EXPECT_EQ(sdk.outstanding(), 1u);
}

// The failure leaves the counter at 1 with load 2 open. The empty answer closes that load without
// asking for a third and without touching the counter.
TEST_F(AdmobAdsControllerTest, ALoadWithNeitherAdNorErrorStartsNoRetry) {
    Initialized();
    sdk.Fail();
    sdk.AnswerWithNothing();
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "Unexpected error: Rewarded load event fired with null ad and null error."),
              1);
    EXPECT_EQ(sdk.loads.size(), 2u);
    EXPECT_EQ(sdk.outstanding(), 0u);
    EXPECT_EQ(service->rewardedRetries(), 1) << "the counter is left as it was";
    EXPECT_EQ(loadedRaises, 0);
}

TEST_F(AdmobAdsControllerTest, AShowThatFailsToOpenLoadsAgainAndRewardsNothing) {
    auto ad = Ready();
    show->RaiseEvent();
    const AdError error{"Full-screen content is already showing."};
    ad->OnAdFullScreenContentFailed(&error);
    // The release and the new load come before the error line, the same order as on closing.
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  "Showing rewarded ad.", "Destroying rewarded ad.", "Loading rewarded ad.",
                  "Rewarded ad failed to open full screen content with error : Full-screen content is "
                  "already showing."}));
    EXPECT_EQ(completeRaises, 0);
    EXPECT_EQ(sdk.outstanding(), 1u);

    auto next = sdk.Succeed();
    show->RaiseEvent();
    // A null error is accepted and logged with an empty message after the prefix.
    next->OnAdFullScreenContentFailed(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Rewarded ad failed to open full screen content with error : "), 1);
}

// raise is a plain function pointer, so the lambdas in the table must not capture anything.
struct EventCase {
    const char* name;
    void (*raise)(FakeAd&);
    const char* line;
};

class AdEventTest : public AdmobAdsControllerTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AdEventTest, EachEventOfTheHeldAdIsLogged) {
    auto ad = Ready();
    GetParam().raise(*ad);
    // Ready has emptied the log, so this also proves that the event logs nothing besides its own
    // line.
    EXPECT_EQ(Texts(), (std::vector<std::string>{GetParam().line}));
}

INSTANTIATE_TEST_SUITE_P(
    Events, AdEventTest,
    ::testing::Values(EventCase{"Paid",
                                [](FakeAd& ad) {
                                    // The value is logged as the number given, with no conversion.
                                    ad.OnAdPaid(AdValue{1500, "USD"});
                                },
                                "Rewarded ad paid 1500 USD."},
                      EventCase{"Impression", [](FakeAd& ad) { ad.OnAdImpressionRecorded(); },
                                "Rewarded ad recorded an impression."},
                      EventCase{"Clicked", [](FakeAd& ad) { ad.OnAdClicked(); }, "Rewarded ad was clicked."},
                      EventCase{"Opened", [](FakeAd& ad) { ad.OnAdFullScreenContentOpened(); },
                                "Rewarded ad full screen content opened."}),
    engine::testing::CaseName());

TEST_F(AdmobAdsControllerTest, AShowRequestWhileTheFirstLoadIsUnderWayStartsASecondLoad) {
    Initialized();
    show->RaiseEvent();
    // The show request finds no ad and loads at once, without regard to the load already open.
    // Both are then answered, oldest first.
    EXPECT_EQ(sdk.outstanding(), 2u);
    auto first = sdk.Succeed();
    auto second = sdk.Succeed();
    EXPECT_EQ(service->rewardedAd(), second.get()) << "each success replaces the ad held";
    // The ad that is replaced is dropped without a call to its Destroy.
    EXPECT_EQ(first->destroys, 0);
    EXPECT_EQ(loadedRaises, 2);
}

TEST_F(AdmobAdsControllerTest, OnlyAnEnabledServiceAnswersShowRequests) {
    auto ad = Ready();
    // A disabled service does not even log the request, and the ad it holds survives to be shown
    // once it is enabled again.
    service->SetEnabled(false);
    show->RaiseEvent();
    EXPECT_EQ(ad->shows, 0);
    EXPECT_TRUE(log.lines().empty());
    service->SetEnabled(true);
    show->RaiseEvent();
    EXPECT_EQ(ad->shows, 1);
}

TEST_F(AdmobAdsControllerTest, AnAnswerArrivingAfterTheServiceIsGoneDoesNothing) {
    Initialized();
    // The callback is copied out so that it can be called after the scene and the service in it
    // have been unloaded. It is handed a valid ad, so a callback that still reached the service
    // would raise the channel or set the flag.
    auto pending = sdk.loads.at(0).onLoaded;
    world.scenes().UnloadAll();
    Tick();
    pending(std::make_shared<FakeAd>(), std::nullopt);
    EXPECT_EQ(loadedRaises, 0);
    EXPECT_FALSE(data->isRewardedAdLoaded);
}

}  // namespace
}  // namespace kitefight
