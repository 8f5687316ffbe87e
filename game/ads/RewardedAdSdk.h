#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/RewardedAd.h"

namespace kitefight {

// The rewarded-advertisement SDK as the game uses it. A network's SDK goes behind this interface; the
// game ships with the house-ad provider (HouseAdProvider). Every callback arrives later, never from
// inside the call that asked for it, and on the main thread once SetRaiseAdEventsOnMainThread(true).
class RewardedAdSdk {
public:
    // A plain ad request: no targeting, no extras.
    struct AdRequest {};
    // How initialisation went; the game does not look at it.
    struct InitializationStatus {
        bool ready = true;
    };
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;

    virtual ~RewardedAdSdk();

    virtual void SetRaiseAdEventsOnMainThread(bool value) = 0;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    // Loads one rewarded ad for the ad unit; the callback gets the ad or an error (a broken SDK may
    // give neither).
    virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                                LoadCallback onLoaded) = 0;
};

}  // namespace kitefight
