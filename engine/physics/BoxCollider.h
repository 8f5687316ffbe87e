#pragma once

#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;

// A box for ray casts. `size` and `center` are in the object's local space: the box turns with the
// object's world rotation and is scaled by its lossy scale. It is known to the physics world from
// its Awake to its OnDestroy, and is met by queries only while the component is enabled and its
// object is active in the hierarchy. The object's `layer` decides which masks see it.
class BoxCollider : public Component {
public:
    BoxCollider() = default;
    ~BoxCollider() override;

    Vector3 size{1.f, 1.f, 1.f};
    Vector3 center{};
    bool isTrigger = false;

    // Enabled and on an object that is active in the hierarchy.
    bool collides() const;

    // World placement of the box: its centre, its rotation and half of its world size per axis.
    Vector3 worldCenter() const;
    Quaternion worldRotation() const;
    Vector3 worldHalfExtents() const;

    // Casts against this box alone, whatever its enabled state, layer or trigger flag. A ray that
    // starts inside the box does not hit it. `ray.direction` must be a unit vector.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity());

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    void Unregister();

    PhysicsWorld* _world = nullptr;  // the world it registered with, until either goes away
};

}  // namespace engine
