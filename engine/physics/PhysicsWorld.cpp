#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace engine {

Transform& RaycastHit::transform() const {
    assert(collider && "RaycastHit::transform() after a miss");
    return collider->transform();
}

PhysicsWorld::PhysicsWorld() {
    assert(!_current && "a second PhysicsWorld was registered; unregister the first");
    _colliders.reserve(64);
    _current = this;
    if (World::HasCurrent()) {
        _world = &World::Current();
        _world->AddService(this);
    }
}

PhysicsWorld::~PhysicsWorld() {
    for (BoxCollider* collider : _colliders) collider->_world = nullptr;
    _colliders.clear();
    if (_world && World::HasCurrent() && &World::Current() == _world) _world->RemoveService(this);
    if (_current == this) {
        _current = nullptr;
        _absenceReported = false;
    }
}

PhysicsWorld& PhysicsWorld::Current() {
    assert(_current && "no PhysicsWorld exists");
    return *_current;
}

void PhysicsWorld::Register(BoxCollider& collider) {
    if (collider._world == this) return;
    if (collider._world) collider._world->Unregister(collider);
    _colliders.push_back(&collider);
    collider._world = this;
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    // Ordered erase keeps registration order, which decides ties between equally near hits.
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it != _colliders.end()) _colliders.erase(it);
    if (collider._world == this) collider._world = nullptr;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction queryTriggers) const {
    hit = RaycastHit{};
    if (!(maxDistance >= 0.f)) return false;  // negative or NaN

    Ray unit = ray;
    const float length = ray.direction.Magnitude();
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    if (std::abs(length - 1.f) > 1e-6f) unit.direction = ray.direction / length;

    const bool hitTriggers = queryTriggers == QueryTriggerInteraction::Collide ||
                             (queryTriggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    const unsigned mask = static_cast<unsigned>(layerMask);

    bool found = false;
    float nearest = maxDistance;
    RaycastHit candidate;
    for (BoxCollider* collider : _colliders) {
        if (collider->isTrigger && !hitTriggers) continue;
        const int layer = collider->gameObject().layer;
        if (layer < 0 || layer >= Layers::kMaxLayers || !((mask >> layer) & 1u)) continue;
        if (!collider->collides()) continue;
        if (!collider->Raycast(unit, candidate, nearest)) continue;
        // Strictly nearer only, so the earlier-registered collider keeps a tie.
        if (!found || candidate.distance < nearest) {
            hit = candidate;
            nearest = candidate.distance;
            found = true;
        }
    }
    return found;
}

}  // namespace engine
