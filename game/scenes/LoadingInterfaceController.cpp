/*
 * Each frame this moves the bar's fill toward a target that is half load progress and half time
 * counted since the progress became 1. The toggle handler empties the bar and restarts the count,
 * and Update does nothing until that handler has marked the screen active.
 */
#include "game/scenes/LoadingInterfaceController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FloatVariableSO.h"

namespace kitefight {

void LoadingInterfaceController::OnEnable() {
    toggleLoadingScreen->OnEventRaised.Add(this, &LoadingInterfaceController::ToggleLoadingScreen);
}

void LoadingInterfaceController::OnDisable() {
    toggleLoadingScreen->OnEventRaised.Remove(this, &LoadingInterfaceController::ToggleLoadingScreen);
}

void LoadingInterfaceController::ToggleLoadingScreen(bool state) {
    isActive = state;
    loadingInterface->SetActive(state);
    fillImage->SetFillAmount(0.f);
    elapsedTime = 0.f;
}

void LoadingInterfaceController::Update() {
    if (!isActive) return;
    const float delta = engine::Time::deltaTime();
    // Exactly 1 is what the scene loader writes when the hold starts.
    if (loadingProgress->value == 1.f) elapsedTime = std::clamp(elapsedTime + delta, 0.f, waitTime);
    // Progress 0.9 gives 0.45; progress 1 with 1 of the 2 seconds counted gives 0.5 + 0.25 = 0.75.
    finalValue = loadingProgress->value * 0.5f + (elapsedTime / waitTime) * 0.5f;

    const float current = fillImage->fillAmount();
    const float distance = finalValue - current;
    // Landing on a target that is within one step keeps the bar from swinging back and forth
    // around it.
    fillImage->SetFillAmount(std::fabs(distance) <= delta ? finalValue
                                                          : current + std::copysign(delta, distance));
}

}  // namespace kitefight
