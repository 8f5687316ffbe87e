#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace kitefight {

class EnemyKiteString;

// An enemy kite: a random look, an idle sway, a forward drift while fighting and a fall when cut. The
// look is drawn from the available kites other than the player's own, so the two sides never look
// alike; only when every candidate is the player's kite does the enemy wear it.
class EnemyKite : public engine::Component {
public:
    static constexpr float kDriftSpeed = 2.5f;  // units per second while fighting
    static constexpr float kSwayYaw = -25.f;    // idle sway target, degrees
    static constexpr float kSwaySeconds = 1.f;
    static constexpr float kSpinDegrees = -360.f;  // per kSpinSeconds while fighting
    static constexpr float kSpinSeconds = 2.f;
    static constexpr float kFallSeconds = 1.5f;

    engine::Transform* kiteTransform = nullptr;
    engine::SpriteRenderer* kiteRenderer = nullptr;
    std::vector<engine::Sprite*> availableKites;  // at least one
    // The player's kite, set by the level when it places the enemy; none set, none left out.
    engine::Sprite* playerKite = nullptr;
    engine::Tween idleTween;
    bool isPeechaStarted = false;
    EnemyKiteString* enemyKiteString = nullptr;

    // The fight begins: stop swaying, switch the string's collider off, drift forward and spin.
    void StartPeecha();
    // Cut loose: the string disappears, the kite falls to the ground and the enemy is then hidden.
    void CutKite();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Sprite* DrawLook() const;
};

}  // namespace kitefight
