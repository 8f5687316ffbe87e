#include "game/gameplay/EnemyKite.h"

#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/gameplay/EnemyKiteString.h"

namespace kitefight {

void EnemyKite::Start() {
    kiteRenderer->sprite = availableKites[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(availableKites.size())))];
    enemyKiteString = GetComponent<EnemyKiteString>();
    idleTween = engine::DoLocalRotate(*kiteTransform, {0.f, kSwayYaw, 0.f}, kSwaySeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetLoops(-1, engine::LoopType::Yoyo);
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
    isPeechaStarted = false;
    enemyKiteString->PeechaLost();
    engine::GameObject* root = &gameObject();
    engine::DoMoveY(*kiteTransform, 0.f, kFallSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([root] { root->SetActive(false); });
}

}  // namespace kitefight
