#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class BoxCollider;

// The scene queries over every registered box collider. One physics world exists at a time (a
// second one is a programmer error, see engine/app/EngineServices.h). Box colliders register with the current
// one in their Awake, so create it before the scenes whose colliders it should know. Queries do not allocate.
class PhysicsWorld final : public WorldService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();
    static bool HasCurrent() { return _current != nullptr; }

    // Whether queries with QueryTriggerInteraction::UseGlobal meet trigger colliders.
    bool queriesHitTriggers = true;

    // The nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    // Colliders that are disabled, on inactive objects, or triggers the query ignores are skipped;
    // a collider the ray starts inside is not hit. On a miss `hit` is reset and false returned.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
                 int layerMask = Layers::kAllLayers,
                 QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) const;

    size_t colliderCount() const { return _colliders.size(); }

private:
    friend class BoxCollider;
    friend class Physics;
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);

    static inline PhysicsWorld* _current = nullptr;
    static inline bool _absenceReported = false;  // "no physics world" said since the last one went

    World* _world = nullptr;               // the world this service registered with
    std::vector<BoxCollider*> _colliders;  // registration order: ties go to the earlier collider
};

}  // namespace engine
