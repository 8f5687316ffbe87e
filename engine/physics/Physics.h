#pragma once

#include <limits>

#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Static shortcuts to the current physics world. Without one, casts hit nothing and an error is
// logged once until a physics world exists again.
class Physics {
public:
    static bool Raycast(const Ray& ray, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = Layers::kAllLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);
    // From `origin` along `direction` (any length but zero; a zero direction hits nothing).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = Layers::kAllLayers,
                        QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal);

    // The current physics world's trigger rule for UseGlobal queries (true without a world).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
};

}  // namespace engine
