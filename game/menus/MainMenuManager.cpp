/*
 * Picks a background at start and runs the two overlay dialogs and the outgoing links. Both
 * dialogs share Open and Close, which differ only in the panel, box and tween handed to them. The
 * tween is passed by reference so that the next call can stop whatever is still moving.
 */
#include "game/menus/MainMenuManager.h"

#include <fmt/format.h>

#include "engine/app/AppServices.h"
#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace kitefight {

void MainMenuManager::Start() {
    _backgroundIndex = engine::Random::Range(0, static_cast<int>(backgrounds.size()));
    bgImage->sprite = backgrounds[static_cast<size_t>(_backgroundIndex)];
    if (InvitesRating(engine::Random::value())) ShowRateUsPanel();
}

void MainMenuManager::Play() {
    kiteSelectionMenu->SetActive(true);
    gameObject().SetActive(false);
}

void MainMenuManager::Open(engine::GameObject& panel, engine::Transform& dialog, engine::Tween& running) {
    running.Kill();
    // Activated before the grow starts, so the box is visible while it scales up.
    panel.SetActive(true);
    running = engine::DoScale(dialog, 1.f, kDialogSeconds).SetEase(engine::Ease::OutBack);
}

void MainMenuManager::Close(engine::GameObject& panel, engine::Transform& dialog, engine::Tween& running) {
    running.Kill();
    // The callback runs after this function has returned, so the panel must still exist when the
    // shrink ends, unless the tween is killed first.
    engine::GameObject* hidden = &panel;
    running = engine::DoScale(dialog, 0.f, kDialogSeconds).OnComplete([hidden] { hidden->SetActive(false); });
}

void MainMenuManager::ShowRateUsPanel() { Open(*rateUsPanel, *rateUsDialog, _rateUsTween); }
void MainMenuManager::ShowExitDialog() { Open(*exitPanel, *exitDialog, _exitTween); }
void MainMenuManager::HideExitDialog() { Close(*exitPanel, *exitDialog, _exitTween); }
void MainMenuManager::HideRateUsDialog() { Close(*rateUsPanel, *rateUsDialog, _rateUsTween); }

void MainMenuManager::ExitGame() { engine::Application::Quit(); }

void MainMenuManager::RateUs() {
    // Read now, not at start: a differently identified build opens its own page.
    engine::Application::OpenURL(StoreDetailsLink(storeDetailsUrl, engine::Application::identifier()));
}

void MainMenuManager::More() { engine::Application::OpenURL(moreGamesUrl); }

std::string MainMenuManager::StoreDetailsLink(std::string_view detailsUrl, std::string_view identifier) {
    std::string link(detailsUrl);
    for (const char c : identifier) {
        // A plain char may be negative from 0x80 up; as unsigned it stays within 0 to 255 and
        // gives exactly two hex digits.
        const auto u = static_cast<unsigned char>(c);
        const bool unreserved = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                                u == '-' || u == '.' || u == '_' || u == '~';
        // For example, "a&b" becomes "a%26b", and a two-byte UTF-8 letter C3 A9 becomes "%C3%A9".
        if (unreserved)
            link += c;
        else
            link += fmt::format("%{:02X}", u);
    }
    return link;
}

}  // namespace kitefight
