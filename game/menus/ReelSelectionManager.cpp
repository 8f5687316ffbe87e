/*
 * Walks the reels by index, with Show copying the current one to the screen after each step, and
 * stores the shown reel's colour when the player moves on.
 */
#include "game/menus/ReelSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataControllerSO.h"
#include "game/core/ReelSO.h"

namespace kitefight {

void ReelSelectionManager::Start() { Show(); }

void ReelSelectionManager::Show() {
    const ReelSO& reel = *reels[static_cast<size_t>(currentReelIndex)];
    reelImage->sprite = reel.reelSprite;
    if (reelNameText != nullptr) reelNameText->text = reel.displayName;
}

void ReelSelectionManager::NextReel() {
    ++currentReelIndex;
    // Next goes off on arrival at the last reel, index 1 of two, because nothing else keeps the
    // index inside the list that Show reads.
    if (currentReelIndex == static_cast<int>(reels.size()) - 1) nextReelButton->SetInteractable(false);
    previousReelButton->SetInteractable(true);
    Show();
}

void ReelSelectionManager::PreviousReel() {
    --currentReelIndex;
    if (currentReelIndex == 0) previousReelButton->SetInteractable(false);
    // Stepping back leaves at least one reel ahead, so Next can be used again even if the end had
    // switched it off.
    nextReelButton->SetInteractable(true);
    Show();
}

void ReelSelectionManager::SelectReel() {
    // All four channels, alpha included: the string is drawn in exactly this colour.
    dataController->selectedReelColor = reels[static_cast<size_t>(currentReelIndex)]->reelColor;
    envSelectionMenu->SetActive(true);
    gameObject().SetActive(false);
}

void ReelSelectionManager::Back() {
    gameObject().SetActive(false);
    kiteSelectionMenu->SetActive(true);
}

}  // namespace kitefight
