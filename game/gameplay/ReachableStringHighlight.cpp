#include "game/gameplay/ReachableStringHighlight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/gameplay/PlayerKiteManager.h"
#include "game/gameplay/PlayerKiteString.h"

namespace kitefight {

using engine::Vector3;

namespace {
constexpr float kDegrees = 180.f / 3.14159265f;
}

bool ReachableStringHighlight::CanReach(Vector3 hand, float length, Vector3 a, Vector3 b) {
    // A string whose nearest point lies beyond the length is out of reach whatever the angles.
    const Vector3 ab = b - a;
    const float abLength2 = Vector3::Dot(ab, ab);
    const float t = abLength2 > 0.f ? std::clamp(Vector3::Dot(hand - a, ab) / abLength2, 0.f, 1.f) : 0.f;
    if (Vector3::Distance(a + ab * t, hand) > length) return false;
    for (int i = 0; i <= kSamples; ++i) {
        const Vector3 d = Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(kSamples)) - hand;
        if (d.Magnitude() > length) continue;
        const float across = std::sqrt(d.x * d.x + d.z * d.z);
        // A negative pitch raises the string: the elevation it reaches is minus the pitch.
        const float elevation = std::atan2(d.y, across) * kDegrees;
        const float yaw = std::atan2(d.x, d.z) * kDegrees;
        if (elevation < -PlayerKiteManager::kMaxPitch || elevation > -PlayerKiteManager::kMinPitch) continue;
        if (yaw < PlayerKiteManager::kMinYaw || yaw > PlayerKiteManager::kMaxYaw) continue;
        return true;
    }
    return false;
}

void ReachableStringHighlight::Update() {
    const Vector3 hand = playerString->stringStartPoint->position();
    const float length = Vector3::Distance(hand, playerString->stringEndPoint->position());
    const bool searching = playerString->enabled() && !playerString->isPeechaStarted;
    // Out of the search (a fight, a cut string) every string is plain: set once, not every frame.
    if (!searching && !_searching) return;
    _searching = searching;
    for (const auto& root : gameObject().scene()->roots()) {
        auto* enemy = root->activeInHierarchy() ? root->GetComponent<EnemyKiteString>() : nullptr;
        if (enemy == nullptr || enemy->lineRenderer == nullptr || enemy->col == nullptr) continue;
        const bool reachable =
            searching && enemy->enabled() && enemy->col->enabled() &&
            CanReach(hand, length, enemy->lineRenderer->GetPosition(0), enemy->lineRenderer->GetPosition(1));
        enemy->lineRenderer->material = reachable ? reachableMaterial : plainMaterial;
        enemy->lineRenderer->widthMultiplier = reachable ? reachableWidth : 1.f;
    }
}

}  // namespace kitefight
