#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class BoxCollider;
class Transform;

// What a ray cast met: the collider, the world point and distance along the ray, and the outward
// normal of the face that was crossed. `collider` is null after a miss.
struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vector3 point;
    float distance = 0.f;
    Vector3 normal;

    // The transform of the collider's object. Only valid after a hit.
    Transform& transform() const;
};

// Whether a query meets trigger colliders: as the physics world's `queriesHitTriggers` says
// (UseGlobal), never (Ignore) or always (Collide).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace engine
