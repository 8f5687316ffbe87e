/*
 * Steps an index through the kites and redraws after each step, with the ends held only by
 * switching the buttons off, until the shown kite's picture is stored for play.
 */
#include "game/menus/KiteSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataControllerSO.h"
#include "game/core/KiteSO.h"

namespace kitefight {

void KiteSelectionManager::Start() { Show(); }

void KiteSelectionManager::Show() {
    const KiteSO& kite = *kites[static_cast<size_t>(currentKiteIndex)];
    kiteImage->sprite = kite.sprite;
    if (kiteNameText != nullptr) kiteNameText->text = kite.displayName;
}

void KiteSelectionManager::NextKite() {
    ++currentKiteIndex;
    // With three kites, the step from 1 to 2 reaches size - 1 and turns Next off; Show reads the
    // index unchecked, so a further step must not happen.
    if (currentKiteIndex == static_cast<int>(kites.size()) - 1) nextKiteButton->SetInteractable(false);
    // After a step forward there is an earlier kite to return to.
    previousKiteButton->SetInteractable(true);
    Show();
}

void KiteSelectionManager::PreviousKite() {
    --currentKiteIndex;
    if (currentKiteIndex == 0) previousKiteButton->SetInteractable(false);
    nextKiteButton->SetInteractable(true);
    Show();
}

void KiteSelectionManager::SelectKite() {
    // The picture, not the asset: gameplay draws the player's kite from it.
    dataController->selectedKite = kites[static_cast<size_t>(currentKiteIndex)]->sprite;
    reelSelectionMenu->SetActive(true);
    gameObject().SetActive(false);
}

void KiteSelectionManager::Back() {
    gameObject().SetActive(false);
    mainMenu->SetActive(true);
}

}  // namespace kitefight
