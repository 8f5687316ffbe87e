#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/ads/RewardedAdSdk.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace kitefight {

class HouseAdSettingsSO;

// The rewarded-ad SDK served inside the game: a "house ad" that needs no network. A loaded ad, when
// shown, brings up a full-screen card that takes every touch and counts down a few seconds of real
// time (so a paused game still gets through it), grants the reward when the count ends, and then
// offers its close button. Loads take `settings->loadSeconds` and the first `settings->failLoads` of
// them fail. Every callback and event is delivered from this component's frame step, on the main
// thread, never from inside the call that caused it.
class HouseAdProvider : public engine::Component, public RewardedAdSdk {
public:
    static constexpr double kRewardAmount = 1.0;
    static constexpr const char* kRewardType = "scissor";

    const HouseAdSettingsSO* settings = nullptr;
    // The card, hidden until an ad is shown. The close button appears once the reward is granted.
    engine::GameObject* card = nullptr;
    engine::Text* countdownText = nullptr;
    engine::GameObject* closeButton = nullptr;

    void SetRaiseAdEventsOnMainThread(bool value) override { _mainThreadEvents = value; }
    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                        LoadCallback onLoaded) override;

    // The card's buttons: close (once the reward is granted) and a tap on the offer itself.
    void CloseCard();
    void ClickCard();

    bool cardShown() const;
    int loadsStarted() const { return _loadsStarted; }

    class HouseAd;

protected:
    void Update() override;

private:
    friend class HouseAd;
    struct PendingLoad {
        double remaining;
        bool fails;
        LoadCallback onLoaded;
    };

    // Called by a house ad's Show.
    void Open(std::shared_ptr<HouseAd> ad);
    void Countdown(float seconds);

    bool _mainThreadEvents = false;
    int _loadsStarted = 0;
    std::vector<std::function<void(const InitializationStatus&)>> _initializations;
    std::vector<PendingLoad> _loads;
    std::shared_ptr<HouseAd> _opening;  // shown, opens on the next frame
    std::shared_ptr<HouseAd> _showing;  // on the card
    double _countdown = 0.0;
    bool _rewarded = false;
};

}  // namespace kitefight
