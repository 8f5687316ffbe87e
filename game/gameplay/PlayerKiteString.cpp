#include "game/gameplay/PlayerKiteString.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/PlayerKiteManager.h"

namespace kitefight {

using engine::Vector3;

void PlayerKiteString::Start() {
    playerKite = GetComponent<PlayerKiteManager>();
    DrawString();
}

void PlayerKiteString::Update() {
    DrawString();
    CheckForEnemyKites();
    _lastStart = lineRenderer->GetPosition(0);
    _lastEnd = lineRenderer->GetPosition(1);
    _lastKite = KitePosition();
    _hasLastString = true;
}

void PlayerKiteString::DrawString() {
    lineRenderer->SetPosition(0, stringStartPoint->position());
    lineRenderer->SetPosition(1, stringEndPoint->position());
}

Vector3 PlayerKiteString::KitePosition() const {
    const engine::Transform* kite = stringEndPoint->parent();
    return kite ? kite->position() : stringEndPoint->position();
}

bool PlayerKiteString::CastAlong(Vector3 from, Vector3 to) {
    const Vector3 along = to - from;
    const float length = along.Magnitude();
    if (length <= 0.f) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, along, hit, length, enemyStringLayer)) return false;
    BeginPeecha(hit.transform().root().gameObject().GetComponent<EnemyKite>());
    return true;
}

void PlayerKiteString::BeginPeecha(EnemyKite* enemy) {
    isPeechaStarted = true;
    playerKite->AnouncePeechaStart(enemy);
}

void PlayerKiteString::CheckForEnemyKites() {
    if (isPeechaStarted) return;
    const Vector3 start = lineRenderer->GetPosition(0);
    const Vector3 end = lineRenderer->GetPosition(1);
    rayLength = Vector3::Distance(start, end);
    if (CastAlong(start, end)) return;

    // A string that swings fast steps over a thin enemy string between two frames; look along the
    // strings it passed through on the way, earliest first. When neither the hand nor the kite moved
    // (only the kite's spin carried the tie round), the string swept no new sky.
    if (!_hasLastString) return;
    if (start == _lastStart && KitePosition() == _lastKite) return;
    const float sweep = std::max(Vector3::Distance(_lastEnd, end), Vector3::Distance(_lastStart, start));
    const int casts = std::min(kMaxSweepCasts, static_cast<int>(std::ceil(sweep / kSweepSpacing)));
    for (int i = 1; i < casts; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(casts);
        if (CastAlong(Vector3::Lerp(_lastStart, start, t), Vector3::Lerp(_lastEnd, end, t))) return;
    }
}

void PlayerKiteString::PeechaLost() {
    SetEnabled(false);
    lineRenderer->SetEnabled(false);
}

}  // namespace kitefight
