/*
 * Opens or locks the level buttons once at start from the saved progress, then passes the first
 * chosen level on to the scene loader.
 */
#include "game/menus/LevelSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/ui/Button.h"
#include "game/core/DataControllerSO.h"
#include "game/core/LoadEventChannelSO.h"

namespace kitefight {

void LevelSelectionManager::Start() {
    const int unlocked = dataController->UnlockedLevels();
    for (size_t i = 0; i < levelBtns.size(); ++i) {
        // Inclusive: if UnlockedLevels() gives 2, buttons 0, 1 and 2 open and button 3 stays
        // locked.
        const bool open = static_cast<int>(i) <= unlocked;
        engine::Button& button = *levelBtns[i];
        button.SetInteractable(open);
        button.gameObject().children()[kLockMarkerChild]->SetActive(!open);
    }
}

void LevelSelectionManager::LoadGameplay(int level) {
    if (_levelChosen) return;
    _levelChosen = true;
    engine::Log::Info("in level selection");
    // Stored before the event is raised, so a listener that loads at once finds the level set.
    dataController->selectedLevel = level;
    loadGameplayChannel->RaiseEvent(gameplayScene, true, true);
}

void LevelSelectionManager::Back() {
    gameObject().SetActive(false);
    envSelectionManager->SetActive(true);
}

}  // namespace kitefight
