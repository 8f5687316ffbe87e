#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider;
class LineRenderer;
class Transform;
}  // namespace engine

namespace kitefight {

// An enemy's string from its ground anchor up to its kite, with an invisible box along it on the
// "EnemyString" layer that the player's string and the scissor find by ray casts.
class EnemyKiteString : public engine::Component {
public:
    static constexpr float kColliderThickness = 0.1f;
    static constexpr const char* kColliderName = "Collider";
    static constexpr const char* kLayerName = "EnemyString";

    engine::LineRenderer* lineRenderer = nullptr;   // point 0 at the anchor, point 1 at the kite
    engine::Transform* stringStartPoint = nullptr;  // ground anchor
    engine::Transform* stringEndPoint = nullptr;    // moves with the kite
    engine::BoxCollider* col = nullptr;             // built at placement

    // Moves the anchor, sets both line points and builds the collider (once).
    void SetStringStartPosition(engine::Vector3 position);
    void DisableCollider();
    // Hides the string for good.
    void PeechaLost();

protected:
    void Update() override;

private:
    void AddColliderToLine();
};

}  // namespace kitefight
