#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kitefight {

// What an ad SDK reports, as plain values. The service only turns errors and response information
// into text for its log.
struct AdError {
    std::string message;
};

struct AdReward {
    double amount = 0.0;
    std::string type;
};

// A paid event's value: an amount in micro-units of the currency, and the currency code.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

// One rewarded ad held from the SDK: loaded, then shown once, then destroyed. Its events arrive on
// the main thread once the SDK is told so (RewardedAdSdk::SetRaiseAdEventsOnMainThread); a handler
// that is not set is not called. A handler may drop the last reference to the ad: the SDK keeps the ad
// alive until the handler returns.
class RewardedAd {
public:
    virtual ~RewardedAd();

    // Whether the ad can be shown now (loaded, not shown yet, not destroyed).
    virtual bool CanShowAd() const = 0;
    // Shows the ad full screen; `onReward` is called once for each reward the player earns.
    virtual void Show(std::function<void(const AdReward&)> onReward) = 0;
    // Releases the ad; it shows nothing and raises no event afterwards.
    virtual void Destroy() = 0;
    // The network's description of how the ad was served; none when it has none.
    virtual std::optional<std::string> GetResponseInfo() const = 0;

    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    // The error may be missing.
    std::function<void(const AdError*)> OnAdFullScreenContentFailed;
};

}  // namespace kitefight
