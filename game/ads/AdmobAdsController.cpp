/*
 * Takes a rewarded ad through a cycle of load, show and reload, driven by SDK callbacks and the
 * show channel. Start initialises the SDK, and its answer triggers the first load. A loaded ad is
 * stored and given handlers, and the closing of that ad, or its failure to open, requests the next
 * one. The callbacks share the held ad and the retry count with the public methods, and reach the
 * component through a weak handle.
 */
#include "game/ads/AdmobAdsController.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/log/Log.h"
#include "game/ads/Ad_Ids.h"
#include "game/ads/RewardedAd.h"
#include "game/ads/RewardedAdSdk.h"
#include "game/core/DataControllerSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

namespace {

// Calls `fn` on the service when it still exists.
template <class Fn>
auto Guarded(const std::shared_ptr<AdmobAdsController*>& self, Fn fn) {
    // The weak pointer does not keep `_self` alive, so the lock fails once the service is
    // destroyed. Being disabled does not stop these callbacks; it only removes the show listener.
    return [weak = std::weak_ptr<AdmobAdsController*>(self), fn = std::move(fn)](auto&&... args) {
        if (auto alive = weak.lock()) fn(**alive, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void AdmobAdsController::OnEnable() {
    showRewardedAdChannel->OnEventRaised.Add(this, &AdmobAdsController::ShowRewardedAd);
}

void AdmobAdsController::OnDisable() {
    showRewardedAdChannel->OnEventRaised.Remove(this, &AdmobAdsController::ShowRewardedAd);
}

void AdmobAdsController::Start() {
    // Set before Initialize, so the choice of thread is in place before any ad is requested.
    sdk->SetRaiseAdEventsOnMainThread(true);
    // Whatever the status, the service goes on to load: a failed start shows up as a failed load.
    sdk->Initialize(Guarded(_self, [](AdmobAdsController& self, const RewardedAdSdk::InitializationStatus&) {
        self.LoadRewardedAd();
    }));
}

void AdmobAdsController::LoadRewardedAd() {
    // One ad is held at a time. The old one goes before the request, so none is held until the
    // answer comes.
    if (_rewardedAd) DestroyRewardedAd();
    engine::Log::Info("Loading rewarded ad.");
    sdk->LoadRewardedAd(ad_Ids->admobRewardedVideoId, RewardedAdSdk::AdRequest{},
                        Guarded(_self, [](AdmobAdsController& self, std::shared_ptr<RewardedAd> ad,
                                          std::optional<AdError> error) {
                            // The optional becomes a pointer, null for no error. It points into
                            // this lambda's parameter and is valid only during the call.
                            self.OnRewardedAdLoaded(std::move(ad), error ? &*error : nullptr);
                        }));
}

void AdmobAdsController::DestroyRewardedAd() {
    if (!_rewardedAd) return;
    engine::Log::Info("Destroying rewarded ad.");
    // Forget the ad before destroying it, so nothing reached from Destroy sees it still held.
    std::shared_ptr<RewardedAd> ad = std::move(_rewardedAd);
    ad->Destroy();
}

void AdmobAdsController::OnRewardedAdLoaded(std::shared_ptr<RewardedAd> ad, const AdError* error) {
    if (error) {
        engine::Log::Error("Rewarded ad failed to load an ad with error : " + error->message);
        // With a limit of 2, a run of failures from a zero count makes three attempts: the first
        // and two retries.
        if (_rewardedRetries < _maxNumOfRetries) {
            ++_rewardedRetries;
            LoadRewardedAd();
        }
        return;
    }
    if (!ad) {
        engine::Log::Error("Unexpected error: Rewarded load event fired with null ad and null error.");
        return;
    }
    // The loaded channel goes first: a listener that reads the flag still sees the old value.
    rewardedAdLoadedChannel->RaiseEvent();
    dataController->isRewardedAdLoaded = true;
    // Has to read the response before the move below empties `ad`.
    engine::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().value_or(std::string()));
    _rewardedRetries = 0;
    _rewardedAd = std::move(ad);
    // Handlers go on the stored ad, because `ad` is null after the move.
    RegisterEventHandlers(*_rewardedAd);
}

void AdmobAdsController::RegisterEventHandlers(RewardedAd& ad) {
    ad.OnAdPaid = Guarded(_self, [](AdmobAdsController&, const AdValue& value) {
        engine::Log::Info("Rewarded ad paid {0} {1}.", value.value, value.currencyCode);
    });
    ad.OnAdImpressionRecorded =
        Guarded(_self, [](AdmobAdsController&) { engine::Log::Info("Rewarded ad recorded an impression."); });
    ad.OnAdClicked =
        Guarded(_self, [](AdmobAdsController&) { engine::Log::Info("Rewarded ad was clicked."); });
    ad.OnAdFullScreenContentOpened = Guarded(_self, [](AdmobAdsController& self) {
        // An ad on screen no longer counts as available; the next successful load sets the flag
        // again.
        self.dataController->isRewardedAdLoaded = false;
        engine::Log::Info("Rewarded ad full screen content opened.");
    });
    // Reloads on closing whether or not a reward was earned.
    ad.OnAdFullScreenContentClosed = Guarded(_self, [](AdmobAdsController& self) {
        self.LoadRewardedAd();
        engine::Log::Info("Rewarded ad full screen content closed.");
    });
    ad.OnAdFullScreenContentFailed = Guarded(_self, [](AdmobAdsController& self, const AdError* error) {
        self.LoadRewardedAd();
        engine::Log::Error("Rewarded ad failed to open full screen content with error : " +
                           (error ? error->message : std::string()));
    });
}

void AdmobAdsController::ShowRewardedAd() {
    // A missing ad and one that can no longer be shown both lead to a fresh load. The request is
    // not remembered, so the channel must be raised again once an ad is there.
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        engine::Log::Info("Showing rewarded ad.");
        _rewardedAd->Show(
            Guarded(_self, [](AdmobAdsController& self, const AdReward& reward) { self.OnReward(reward); }));
        return;
    }
    LoadRewardedAd();
    engine::Log::Error("Rewarded ad is not ready yet.");
}

void AdmobAdsController::OnReward(const AdReward& reward) {
    // Raised from the reward callback alone; closing the ad does not raise it.
    rewardedAdCompleteChannel->RaiseEvent();
    engine::Log::Info("Rewarded ad granted a reward: {0} {1}", reward.amount, reward.type);
}

}  // namespace kitefight
