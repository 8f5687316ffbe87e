#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
class Transform;
}  // namespace engine

namespace kitefight {

// The main panel of the menu: a random background and, now and then, the rate-us invitation at start;
// the operations of the panel's buttons and of its two overlay dialogs (exit, rate us).
//
// The scene starts with both overlay panels inactive and both dialog boxes at scale 0; opening grows a
// box to 1 with a slight overshoot, closing shrinks it to 0 and only then hides its panel.
class MainMenuManager : public engine::Component {
public:
    engine::GameObject* exitPanel = nullptr;
    engine::GameObject* kiteSelectionMenu = nullptr;
    engine::Transform* exitDialog = nullptr;
    engine::GameObject* rateUsPanel = nullptr;
    engine::Transform* rateUsDialog = nullptr;
    std::vector<engine::Sprite*> backgrounds;  // at least one
    engine::Image* bgImage = nullptr;

    // Settings of the build: the store's details link, to which the package identifier is appended as
    // the value of its `id` parameter, and the store page listing the maker's games.
    std::string storeDetailsUrl = "https://play.google.com/store/apps/details?id=";
    std::string moreGamesUrl = "https://play.google.com/store/apps/developer?id=Kitefight";

    static constexpr float kRateUsThreshold = 0.3f;
    static constexpr float kDialogSeconds = 0.5f;

    void Play();
    void ShowExitDialog();
    void HideExitDialog();
    void ExitGame();
    void HideRateUsDialog();
    void RateUs();
    void More();

    // The background drawn at start, by its index in `backgrounds` (-1 before start).
    int backgroundIndex() const { return _backgroundIndex; }

    // Whether a roll of the uniform random value in [0, 1] opens the rate-us invitation: at or below
    // the threshold, so about three times in ten.
    static bool InvitesRating(float roll) { return roll <= kRateUsThreshold; }
    // `detailsUrl` followed by `identifier` percent-encoded, so that no identifier can end the
    // parameter or add another one.
    static std::string StoreDetailsLink(std::string_view detailsUrl, std::string_view identifier);

protected:
    void Start() override;

private:
    void ShowRateUsPanel();
    // A dialog's grow or shrink replaces the one still running: a shrink cut short by opening again must
    // not hide the panel when it would have ended.
    static void Open(engine::GameObject& panel, engine::Transform& dialog, engine::Tween& running);
    static void Close(engine::GameObject& panel, engine::Transform& dialog, engine::Tween& running);

    int _backgroundIndex = -1;
    engine::Tween _exitTween;
    engine::Tween _rateUsTween;
};

}  // namespace kitefight
