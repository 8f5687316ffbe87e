/*
 * Gives an enemy kite its look and idle sway at start, then switches between three states.
 * StartPeecha replaces the sway with a spin and lets Update drift the kite; CutKite ends the drift
 * and drops it. Start has to run before either, because it fetches the string component both of
 * them use.
 */
#include "game/gameplay/EnemyKite.h"

#include <algorithm>

#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/EnemyKiteString.h"

namespace kitefight {

void EnemyKite::Start() {
    kiteRenderer->sprite = DrawLook();
    enemyKiteString = GetComponent<EnemyKiteString>();
    // The endless tween is kept in idleTween so that StartPeecha can stop it before its own
    // rotation begins.
    idleTween = engine::DoLocalRotate(*kiteTransform, {0.f, kSwayYaw, 0.f}, kSwaySeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
}

engine::Sprite* EnemyKite::DrawLook() const {
    const auto isOther = [this](const engine::Sprite* look) { return look != playerKite; };
    const int others = static_cast<int>(std::count_if(availableKites.begin(), availableKites.end(), isOther));
    // With no player kite set, or nothing else to choose from, the draw is over the whole list.
    if (playerKite == nullptr || others == 0)
        return availableKites[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(availableKites.size())))];
    // The k-th look that is not the player's, counted without building a second list.
    int k = engine::Random::Range(0, others);
    // k goes down only on looks that are not the player's. With looks A, P, B, P the player's and
    // k 1, A lowers k to 0, P is passed over and B is returned.
    for (engine::Sprite* look : availableKites)
        if (isOther(look) && k-- == 0) return look;
    return availableKites.front();  // not reached: k < others
}

void EnemyKite::Update() {
    if (!isPeechaStarted) return;
    // The world forward taken as a step in the kite's own axes: the kite drifts on as it spins.
    const engine::Vector3 forward = kiteTransform->forward();
    kiteTransform->Translate(forward * (kDriftSpeed * engine::Time::deltaTime()), engine::Space::Self);
}

void EnemyKite::StartPeecha() {
    idleTween.Kill();
    enemyKiteString->DisableCollider();
    isPeechaStarted = true;
    engine::DoLocalRotateAroundZ(*kiteTransform, kSpinDegrees, kSpinSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);
}

void EnemyKite::CutKite() {
    // The drift must end here, or Update would go on moving the kite while it falls.
    isPeechaStarted = false;
    enemyKiteString->PeechaLost();
    engine::GameObject* root = &gameObject();
    engine::DoMoveY(*kiteTransform, 0.f, kFallSeconds).SetEase(engine::Ease::Linear).OnComplete([root] {
        root->SetActive(false);
    });
}

}  // namespace kitefight
