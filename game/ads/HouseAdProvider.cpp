/*
 * Plays the part of an ad network inside the game, driven by the frame step. Requests are only
 * queued: Initialize, LoadRewardedAd and an ad's Show store their work, and Update answers it on
 * the main thread. A shown ad moves from `_opening` to `_showing`, where Countdown runs until the
 * reward is granted, and only then does CloseCard let it go. Each ad keeps its own shown and
 * destroyed flags, so one released at any stage stays silent while the provider carries on.
 */
#include "game/ads/HouseAdProvider.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/ads/HouseAdSettingsSO.h"

namespace kitefight {

// One house ad: loaded, shown at most once, then destroyed.
class HouseAdProvider::HouseAd final : public RewardedAd, public std::enable_shared_from_this<HouseAd> {
public:
    // The ad keeps a plain reference, so the provider must still exist when Show is called.
    explicit HouseAd(HouseAdProvider& provider) : _provider(provider) {}

    bool CanShowAd() const override { return !_shown && !_destroyed; }

    void Show(std::function<void(const AdReward&)> onReward) override {
        // A second Show, or one after Destroy, is ignored and its `onReward` is dropped. The shown
        // flag is set before the card opens, so an ad that fails to open cannot be tried again.
        if (!CanShowAd()) return;
        _shown = true;
        _onReward = std::move(onReward);
        // The provider takes shared ownership, so the ad survives even if the caller lets go of it
        // before the next frame. This needs the ad to be held by a shared_ptr, as Update creates
        // it.
        _provider.Open(shared_from_this());
    }

    void Destroy() override {
        // The provider is not told: a card already up keeps counting and can still be closed, but
        // this ad gives no reward and raises no event.
        _destroyed = true;
        _onReward = nullptr;
    }

    std::optional<std::string> GetResponseInfo() const override {
        return std::string("house ad, served by the game itself");
    }

    bool destroyed() const { return _destroyed; }

    void Reward() {
        if (_destroyed || !_onReward) return;
        _onReward(AdReward{kRewardAmount, kRewardType});
    }

    // Raises one event unless the ad was destroyed; the caller holds a reference meanwhile.
    template <class Handler, class... Args>
    void Raise(const Handler& handler, Args&&... args) {
        if (!_destroyed && handler) handler(std::forward<Args>(args)...);
    }

private:
    HouseAdProvider& _provider;
    bool _shown = false;
    bool _destroyed = false;
    std::function<void(const AdReward&)> _onReward;
};

void HouseAdProvider::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (onComplete) _initializations.push_back(std::move(onComplete));
}

// Fixes the outcome at request time, by the number of loads started before this one. With
// `failLoads` 2, the counts 0 and 1 fail and the third load, count 2, succeeds. Without settings
// the load succeeds and has no delay.
void HouseAdProvider::LoadRewardedAd(const std::string&, const AdRequest&, LoadCallback onLoaded) {
    // The house ad serves one offer whatever the unit; the identifier matters to a network only.
    const int failLoads = settings ? settings->failLoads : 0;
    const bool fails = failLoads < 0 || _loadsStarted < failLoads;
    ++_loadsStarted;
    _loads.push_back(PendingLoad{settings ? settings->loadSeconds : 0.0, fails, std::move(onLoaded)});
}

bool HouseAdProvider::cardShown() const { return card && card->activeSelf(); }

void HouseAdProvider::Open(std::shared_ptr<HouseAd> ad) { _opening = std::move(ad); }

void HouseAdProvider::Update() {
    const float dt = engine::Time::unscaledDeltaTime();

    // Answers arrive on the frame after the request at the earliest.
    if (!_initializations.empty()) {
        // The list is moved out first, so a callback may call Initialize again without disturbing
        // this loop; its new entry waits for the next frame.
        auto callbacks = std::move(_initializations);
        _initializations.clear();
        for (auto& callback : callbacks) callback(InitializationStatus{});
    }

    // Time is taken off in a separate pass, so a load requested by a callback in the loop below is
    // not charged for this frame.
    for (PendingLoad& load : _loads) load.remaining -= dt;
    for (size_t i = 0; i < _loads.size();) {
        if (_loads[i].remaining > 0.0) {
            ++i;
            continue;
        }
        // The entry leaves the list before its callback runs, because the callback may request
        // another load and grow `_loads`. The index stays put, as the erase moves the next entry
        // into this place.
        PendingLoad done = std::move(_loads[i]);
        _loads.erase(_loads.begin() + static_cast<std::ptrdiff_t>(i));
        if (!done.onLoaded) continue;
        if (done.fails)
            done.onLoaded(nullptr, AdError{"No fill: the house ad is set to fail this load."});
        else
            done.onLoaded(std::make_shared<HouseAd>(*this), std::nullopt);
    }

    if (_opening) {
        std::shared_ptr<HouseAd> ad = std::move(_opening);
        _opening.reset();
        if (ad->destroyed()) {
            // Released before it could open: nothing to show.
        } else if (!card || _showing) {
            const AdError error{card ? "Another ad is on screen." : "The house ad has no card to show on."};
            ad->Raise(ad->OnAdFullScreenContentFailed, &error);
        } else {
            _showing = ad;
            _rewarded = false;
            _countdown = settings ? settings->rewardSeconds : 0.0;
            if (closeButton) closeButton->SetActive(false);
            card->SetActive(true);
            // Zero seconds shows the starting count at once. With a reward time of zero, or
            // without settings, this call already grants the reward.
            Countdown(0.f);
            ad->Raise(ad->OnAdFullScreenContentOpened);
            ad->Raise(ad->OnAdImpressionRecorded);
        }
        // The frame that opens the card takes nothing off its countdown.
        return;
    }

    if (_showing && !_rewarded) Countdown(dt);
}

void HouseAdProvider::Countdown(float seconds) {
    _countdown -= seconds;
    if (_countdown > 0.0) {
        // Rounding up shows whole seconds still to wait: 4.2 left reads "Reward in 5" and 0.3 left
        // reads "Reward in 1", so a zero is not shown.
        if (countdownText)
            countdownText->text = fmt::format("Reward in {0}", static_cast<int>(std::ceil(_countdown)));
        return;
    }
    // Set before the reward is handed out, so that Update stops counting and CloseCard is allowed
    // even from within the reward callback. The local reference below keeps the ad alive if that
    // callback closes the card.
    _rewarded = true;
    if (countdownText) countdownText->text = "Reward earned: one scissor";
    if (closeButton) closeButton->SetActive(true);
    std::shared_ptr<HouseAd> ad = _showing;
    ad->Reward();
}

void HouseAdProvider::CloseCard() {
    // Closing early is refused, so the player cannot leave the card before the reward is due.
    if (!_showing || !_rewarded) return;
    std::shared_ptr<HouseAd> ad = std::move(_showing);
    // The slot is free and the card hidden before the event goes out, so a handler finds the
    // provider ready for another ad.
    _showing.reset();
    if (card) card->SetActive(false);
    ad->Raise(ad->OnAdFullScreenContentClosed);
}

void HouseAdProvider::ClickCard() {
    if (!_showing) return;
    std::shared_ptr<HouseAd> ad = _showing;
    ad->Raise(ad->OnAdClicked);
}

}  // namespace kitefight
