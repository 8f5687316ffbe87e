#include "game/gameplay/ReelCuttingScissor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DataControllerSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/EnemyKiteString.h"

namespace kitefight {

void ReelCuttingScissor::OnEnable() {
    rewardedAdCompleteChannel->OnEventRaised.Add(this, &ReelCuttingScissor::EnableScissor);
    rewardedAdLoadedChannel->OnEventRaised.Add(this, &ReelCuttingScissor::MakeScissorButtonInteractable);
}

void ReelCuttingScissor::OnDisable() {
    rewardedAdCompleteChannel->OnEventRaised.Remove(this, &ReelCuttingScissor::EnableScissor);
    rewardedAdLoadedChannel->OnEventRaised.Remove(this, &ReelCuttingScissor::MakeScissorButtonInteractable);
}

void ReelCuttingScissor::Start() {
    cam = engine::Camera::main();
    scissorButton->SetInteractable(dataController->isRewardedAdLoaded);
}

void ReelCuttingScissor::Update() {
    // The tip may come up after the player has already gone for the scissor; it has nothing to add.
    if (_scissorTaken && scissorTip && scissorTip->activeSelf()) scissorTip->SetActive(false);
    if (!canCutWithScissor || !cam) {
        _hasLastPoint = false;
        return;
    }
    // On the overlay canvas the widget's world position is its screen position.
    const engine::Vector3 at = scissorRect->worldPosition();
    const engine::Vector2 point{at.x, at.y};
    // A quick drag steps over a thin string between two frames: look along the path the scissor
    // took since the last frame as well, earliest point first.
    int casts = 1;
    if (_hasLastPoint) {
        const float travelled = (point - _lastPoint).Magnitude();
        casts = std::clamp(static_cast<int>(std::ceil(travelled / kSweepSpacing)), 1, kMaxSweepCasts);
    }
    const engine::Vector2 from = _hasLastPoint ? _lastPoint : point;
    _lastPoint = point;
    _hasLastPoint = true;
    for (int i = 1; i <= casts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(casts);
        if (CutAt(engine::Vector2::Lerp(from, point, t))) return;
    }
}

bool ReelCuttingScissor::CutAt(engine::Vector2 screenPoint) {
    const engine::Ray ray = cam->ScreenPointToRay(screenPoint);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, kRayLength, enemyStringLayer,
                                  engine::QueryTriggerInteraction::Collide))
        return false;
    EnemyKite* enemy = hit.transform().root().gameObject().GetComponent<EnemyKite>();
    // A kite already cut keeps its string's box until it has fallen; it is not a second win.
    if (enemy && !enemy->enemyKiteString->enabled()) return false;
    if (enemy) enemy->CutKite();
    peechaWinChannel->RaiseEvent();
    scissorRect->gameObject().SetActive(false);
    canCutWithScissor = false;
    _hasLastPoint = false;
    return true;
}

void ReelCuttingScissor::ShowRewardedForScissor() {
    TakeTipAway();
    scissorButton->SetInteractable(false);
    showRewardedAdChannel->RaiseEvent();
}

void ReelCuttingScissor::EnableScissor() {
    TakeTipAway();
    scissorRect->gameObject().SetActive(true);
}

void ReelCuttingScissor::TakeTipAway() {
    _scissorTaken = true;
    if (scissorTip) scissorTip->SetActive(false);
}

void ReelCuttingScissor::MakeScissorButtonInteractable() { scissorButton->SetInteractable(true); }

}  // namespace kitefight
