/*
 * Each time the widget is enabled, the two kites are projected to screen points, the widget is
 * tried at each candidate spot, and the spot whose screen rectangle keeps the greatest distance is
 * applied. Without a camera, a player kite manager or spots it stays where it is.
 */
#include "game/gameplay/ClearOfKitesPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/EnemyKite.h"
#include "game/gameplay/PlayerKiteManager.h"

namespace kitefight {

using engine::Rect;
using engine::Vector2;

namespace {

// On each axis at most one difference is positive, and inside the rectangle's span 0 wins. With x
// 10 and width 20, a point at 35 gives dx 5.
float DistanceToRect(Vector2 p, const Rect& r) {
    const float dx = std::max({r.x - p.x, 0.f, p.x - (r.x + r.width)});
    const float dy = std::max({r.y - p.y, 0.f, p.y - (r.y + r.height)});
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

int ClearOfKitesPlacement::ChooseSpot(const std::vector<Rect>& places,
                                      const std::vector<Vector2>& keepClear) {
    int best = -1;
    // Starting below 0 lets a rectangle that covers a kite still be chosen when nothing is better.
    float bestClearance = -1.f;
    for (size_t i = 0; i < places.size(); ++i) {
        float clearance = std::numeric_limits<float>::max();
        for (Vector2 p : keepClear) clearance = std::min(clearance, DistanceToRect(p, places[i]));
        if (clearance > bestClearance) {
            bestClearance = clearance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void ClearOfKitesPlacement::OnEnable() {
    auto* rect = GetComponent<engine::RectTransform>();
    const engine::Camera* camera = engine::Camera::main();
    if (rect == nullptr || camera == nullptr || playerKite == nullptr || spots.empty()) return;

    std::vector<Vector2> kites;
    auto keepClear = [&](const engine::Transform* t) {
        if (t == nullptr) return;
        const engine::Vector3 p = camera->WorldToScreenPoint(t->position());
        // A point behind the camera hides nothing on the screen, so it is left out.
        if (p.z > 0.f) kites.push_back({p.x, p.y});
    };
    keepClear(playerKite->kite);
    if (playerKite->enemyKite != nullptr) keepClear(playerKite->enemyKite->kiteTransform);

    std::vector<Rect> places;
    places.reserve(spots.size());
    // The bounds follow from where the widget stands, so it has to be moved to each spot to be
    // measured.
    for (Vector2 spot : spots) {
        rect->SetAnchoredPosition(spot);
        places.push_back(rect->ResolveFrame().ScreenBounds());
    }
    rect->SetAnchoredPosition(spots[static_cast<size_t>(ChooseSpot(places, kites))]);
}

}  // namespace kitefight
