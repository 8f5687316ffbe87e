#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/RewardedAd.h"
#include "game/ads/RewardedAdSdk.h"

namespace kitefight::adstest {

// An ad whose answers the test sets and whose events the test raises.
class FakeAd final : public RewardedAd {
public:
    bool canShow = true;
    std::optional<std::string> responseInfo = std::string("fake network, test fill");
    int shows = 0;
    int destroys = 0;
    std::function<void(const AdReward&)> onReward;

    bool CanShowAd() const override { return canShow; }
    void Show(std::function<void(const AdReward&)> reward) override {
        ++shows;
        onReward = std::move(reward);
    }
    void Destroy() override { ++destroys; }
    std::optional<std::string> GetResponseInfo() const override { return responseInfo; }
};

// A scripted SDK: it keeps every request, and the test answers them in the order it likes.
class FakeSdk final : public RewardedAdSdk {
public:
    struct Load {
        std::string adUnitId;
        LoadCallback onLoaded;
    };

    std::vector<std::string> calls;  // "main-thread on", "initialize", "load"
    std::vector<std::function<void(const InitializationStatus&)>> initializations;
    std::vector<Load> loads;  // every load asked for, answered or not
    size_t answered = 0;      // loads answered so far, in order

    void SetRaiseAdEventsOnMainThread(bool value) override {
        calls.push_back(value ? "main-thread on" : "main-thread off");
    }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override {
        calls.push_back("initialize");
        initializations.push_back(std::move(onComplete));
    }
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadCallback onLoaded) override {
        calls.push_back("load");
        loads.push_back(Load{adUnitId, std::move(onLoaded)});
    }

    size_t outstanding() const { return loads.size() - answered; }

    // Answers the oldest unanswered load.
    void Fail(const std::string& message = "No fill.") { Next()(nullptr, AdError{message}); }
    std::shared_ptr<FakeAd> Succeed() {
        auto ad = std::make_shared<FakeAd>();
        Next()(ad, std::nullopt);
        return ad;
    }
    void AnswerWithNothing() { Next()(nullptr, std::nullopt); }

private:
    LoadCallback Next() { return loads.at(answered++).onLoaded; }
};

}  // namespace kitefight::adstest
