/*
 * Puts each environment's cover on its button once at start, then answers a click by storing the
 * choice before the next panel goes up, so that panel can rely on it.
 */
#include "game/menus/EnvironmentSelectionManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"

namespace kitefight {

void EnvironmentSelectionManager::Start() {
    // Counts environments, not buttons: a surplus button keeps its own picture, while each
    // environment needs a button at its index.
    for (size_t i = 0; i < environments.size(); ++i) {
        // The button's own picture: its target graphic, or the first image on its object.
        engine::Button& button = *envButtons[i];
        auto* image = dynamic_cast<engine::Image*>(button.targetGraphic);
        if (image == nullptr) image = button.GetComponent<engine::Image>();
        image->sprite = environments[i]->cover;
    }
}

void EnvironmentSelectionManager::TrySelectEnvironment(EnvironmentSO* environment) {
    dataController->selectedEnvironment = environment;
    levelSelectionMenu->SetActive(true);
    gameObject().SetActive(false);
}

void EnvironmentSelectionManager::Back() {
    gameObject().SetActive(false);
    reelSelectionMenu->SetActive(true);
}

}  // namespace kitefight
