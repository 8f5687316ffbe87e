#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace kitefight {

class Ad_Ids;
class DataControllerSO;
class RewardedAd;
class RewardedAdSdk;
class VoidEventChannelSO;
struct AdError;
struct AdReward;

// The rewarded ad service: keeps one rewarded ad loaded, shows it when asked, reports each earned
// reward and loads the next ad once one has been shown. It lives in the persistent-managers scene and
// talks to the game only through its three channels and `dataController->isRewardedAdLoaded`.
//
// A failed load is retried at once, at most `_maxNumOfRetries` times in a row; the count goes back to
// 0 only on a successful load, so once it is used up every later trigger makes one attempt.
class AdmobAdsController : public engine::Component {
public:
    DataControllerSO* dataController = nullptr;
    Ad_Ids* ad_Ids = nullptr;
    VoidEventChannelSO* rewardedAdCompleteChannel = nullptr;
    VoidEventChannelSO* rewardedAdLoadedChannel = nullptr;
    VoidEventChannelSO* showRewardedAdChannel = nullptr;
    // The SDK behind the service; it outlives the service (it sits on the same object or above).
    RewardedAdSdk* sdk = nullptr;

    void LoadRewardedAd();
    void ShowRewardedAd();
    void DestroyRewardedAd();

    // Inspection for tests and the scene dump.
    int rewardedRetries() const { return _rewardedRetries; }
    int maxNumOfRetries() const { return _maxNumOfRetries; }
    const RewardedAd* rewardedAd() const { return _rewardedAd.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnRewardedAdLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error);
    void RegisterEventHandlers(RewardedAd& ad);
    void OnReward(const AdReward& reward);

    std::shared_ptr<RewardedAd> _rewardedAd;
    int _maxNumOfRetries = 2;
    int _rewardedRetries = 0;
    // SDK callbacks hold this weakly, so one arriving after the service has gone does nothing.
    std::shared_ptr<AdmobAdsController*> _self = std::make_shared<AdmobAdsController*>(this);
};

}  // namespace kitefight
