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

// The pitch and yaw limits, as slopes, a hundredth of a degree inside and outside each limit: a point
// clearly within or clearly beyond them needs no arc tangent, and only those in the thin band between
// are measured as angles. The band is far wider than the rounding of the slopes, so the answer is
// the one the angles give.
constexpr float kBand = 0.01f;
constexpr float kHighest = -PlayerKiteManager::kMinPitch;  // a negative pitch raises the string
constexpr float kLowest = -PlayerKiteManager::kMaxPitch;
static_assert(kLowest < 0.f && kHighest > 0.f && kHighest < 90.f - kBand,
              "the slopes below take a lowest elevation under the horizon and a highest one above it");
static_assert(PlayerKiteManager::kMinYaw == -90.f && PlayerKiteManager::kMaxYaw == 90.f,
              "the yaw test below takes the half of the sky in front of the hand");

struct Slopes {
    float highIn, highOut, lowIn, lowOut, sideIn;
};

const Slopes& ReachSlopes() {
    static const Slopes slopes = [] {
        const auto slope = [](float degrees) { return static_cast<float>(std::tan(degrees / kDegrees)); };
        return Slopes{slope(kHighest - kBand), slope(kHighest + kBand), slope(-kLowest - kBand),
                      slope(-kLowest + kBand), slope(kBand)};
    }();
    return slopes;
}

// Whether the string can point along `d` (not longer than the string): its elevation within the
// pitch limits and its yaw within the yaw limits.
bool PointsWithinLimits(Vector3 d, const Slopes& slopes) {
    const float across = std::sqrt(d.x * d.x + d.z * d.z);
    bool elevationWithin;
    if (d.y < across * slopes.highIn && d.y > -across * slopes.lowIn) {
        elevationWithin = true;
    } else if (d.y > across * slopes.highOut || d.y < -across * slopes.lowOut) {
        elevationWithin = false;
    } else {
        const float elevation = std::atan2(d.y, across) * kDegrees;
        elevationWithin = !(elevation < kLowest || elevation > kHighest);
    }
    if (!elevationWithin) return false;
    const float side = std::abs(d.x) * slopes.sideIn;
    if (d.z > side) return true;
    if (d.z < -side) return false;
    const float yaw = std::atan2(d.x, d.z) * kDegrees;
    return !(yaw < PlayerKiteManager::kMinYaw || yaw > PlayerKiteManager::kMaxYaw);
}
}  // namespace

bool ReachableStringHighlight::CanReach(Vector3 hand, float length, Vector3 a, Vector3 b) {
    // A string whose nearest point lies beyond the length is out of reach whatever the angles. Most
    // strings are told by the box around them first, when it lies clearly (a thousandth of the length
    // squared, well over any rounding) farther than the length: the nearest point is in that box.
    // Points that are not finite go the long way, as before.
    const Vector3 ab = b - a;
    const float abLength2 = Vector3::Dot(ab, ab);
    if (std::isfinite(abLength2 + hand.SqrMagnitude())) {
        const Vector3 low = Vector3::Min(a, b);
        const Vector3 high = Vector3::Max(a, b);
        const Vector3 outside = Vector3::Max(Vector3::Max(low - hand, hand - high), Vector3::Zero());
        if (outside.SqrMagnitude() > length * length * 1.001f) return false;
    }
    const float t = abLength2 > 0.f ? std::clamp(Vector3::Dot(hand - a, ab) / abLength2, 0.f, 1.f) : 0.f;
    if (Vector3::Distance(a + ab * t, hand) > length) return false;
    const Slopes& slopes = ReachSlopes();
    for (int i = 0; i <= kSamples; ++i) {
        const Vector3 d = Vector3::Lerp(a, b, static_cast<float>(i) / static_cast<float>(kSamples)) - hand;
        if (d.Magnitude() > length) continue;
        if (PointsWithinLimits(d, slopes)) return true;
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
        // The reach test first: it turns most strings away before their boxes are looked at.
        const bool reachable = searching && enemy->enabled() &&
                               CanReach(hand, length, enemy->lineRenderer->GetPosition(0),
                                        enemy->lineRenderer->GetPosition(1)) &&
                               enemy->col->enabled();
        enemy->lineRenderer->material = reachable ? reachableMaterial : plainMaterial;
        enemy->lineRenderer->widthMultiplier = reachable ? reachableWidth : 1.f;
    }
}

}  // namespace kitefight
