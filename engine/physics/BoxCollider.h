#pragma once

#include <cstdint>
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
// object is active in the hierarchy. The object's `layer` decides which masks see it. Its world box is
// kept until the object (or an ancestor) moves or `size` or `center` change; a world cast finds a box
// whose size or centre changed everywhere from the next frame on (see PhysicsWorld).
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

    // The box in world space, and the axis-aligned box around it (a little wider, for rounding).
    struct WorldBox {
        Vector3 center;
        Quaternion rotation;
        Quaternion toLocal;
        Vector3 half;
        Vector3 boundsMin;
        Vector3 boundsMax;
    };
    const WorldBox& Box() const;
    void Unregister();

    PhysicsWorld* _world = nullptr;  // the world it registered with, until either goes away
    mutable WorldBox _box{};
    mutable uint64_t _boxVersion = 0;  // the transform's worldVersion the box was worked out at
    mutable Vector3 _boxSize{};
    mutable Vector3 _boxCenter{};
    mutable bool _boxValid = false;

    // The physics world's bookkeeping: registration order (ties go to the earlier box), the grid
    // cells it was filed under, and the last query that looked at it.
    uint64_t _order = 0;
    int _cellMin[3]{};
    int _cellMax[3]{};
    bool _filed = false;
    bool _oversized = false;
    Vector3 _filedSize{};
    Vector3 _filedCenter{};
    uint32_t _queryStamp = 0;
};

}  // namespace engine
