#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

BoxCollider::~BoxCollider() { Unregister(); }

void BoxCollider::Awake() {
    if (PhysicsWorld::HasCurrent()) {
        PhysicsWorld::Current().Register(*this);
        return;
    }
    // Said once: a scene built without physics would otherwise repeat it for every box.
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("BoxCollider on \"{}\" woke with no physics world; ray casts will not meet it",
                     gameObject().name);
    }
}

void BoxCollider::OnDestroy() { Unregister(); }

void BoxCollider::Unregister() {
    if (_world) _world->Unregister(*this);
}

bool BoxCollider::collides() const { return enabled() && gameObject().activeInHierarchy(); }

const BoxCollider::WorldBox& BoxCollider::Box() const {
    const Transform& t = transform();
    // Reading the placement first brings the transform's version up to date.
    const Vector3 position = t.position();
    if (_boxValid && _boxVersion == t.worldVersion() && _boxSize == size && _boxCenter == center) return _box;
    const Quaternion rotation = t.rotation();
    const Vector3 scaled = Vector3::Scale(size, t.lossyScale());
    _box.center = position + rotation * Vector3::Scale(t.lossyScale(), center);
    _box.rotation = rotation;
    _box.toLocal = rotation.Inverse();
    _box.half = {std::abs(scaled.x) * 0.5f, std::abs(scaled.y) * 0.5f, std::abs(scaled.z) * 0.5f};

    // Each world axis reaches as far as the box's turned axes project onto it.
    const Vector3 axes[3] = {rotation * Vector3::Right(), rotation * Vector3::Up(),
                             rotation * Vector3::Forward()};
    const float half[3] = {_box.half.x, _box.half.y, _box.half.z};
    Vector3 reach{};
    for (int i = 0; i < 3; ++i) {
        reach.x += std::abs(axes[i].x) * half[i];
        reach.y += std::abs(axes[i].y) * half[i];
        reach.z += std::abs(axes[i].z) * half[i];
    }
    const Vector3 c = _box.center;
    const float slack =
        1e-4f * (std::abs(c.x) + std::abs(c.y) + std::abs(c.z) + reach.x + reach.y + reach.z) + 1e-5f;
    reach = reach + Vector3{slack, slack, slack};
    _box.boundsMin = c - reach;
    _box.boundsMax = c + reach;

    _boxVersion = t.worldVersion();
    _boxSize = size;
    _boxCenter = center;
    _boxValid = true;
    return _box;
}

Vector3 BoxCollider::worldCenter() const { return Box().center; }

Quaternion BoxCollider::worldRotation() const { return Box().rotation; }

Vector3 BoxCollider::worldHalfExtents() const { return Box().half; }

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
    if (!(maxDistance >= 0.f)) return false;
    const WorldBox& box = Box();
    const Quaternion rotation = box.rotation;
    const Quaternion toLocal = box.toLocal;
    const float half[3] = {box.half.x, box.half.y, box.half.z};

    // Slab test in the box's own frame. The frame is only rotated, not scaled, so distances along
    // the local ray are world distances.
    const Vector3 o = toLocal * (ray.origin - box.center);
    const Vector3 d = toLocal * ray.direction;
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};

    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0.f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(dir[axis]) < 1e-12f) {
            // Parallel to this slab: inside it everywhere or nowhere.
            if (origin[axis] < -half[axis] || origin[axis] > half[axis]) return false;
            continue;
        }
        const float inv = 1.f / dir[axis];
        float t0 = (-half[axis] - origin[axis]) * inv;
        float t1 = (half[axis] - origin[axis]) * inv;
        // Entering through the -half face when moving in +axis, else through the +half face.
        float sign = -1.f;
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.f;
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = axis;
            nearSign = sign;
        }
        if (t1 < tFar) tFar = t1;
        if (tNear > tFar) return false;
    }
    // A ray that starts inside (or behind the entry face) does not hit; one starting on the
    // entry face hits at distance 0.
    if (nearAxis < 0 || tNear < 0.f || tNear > maxDistance) return false;

    Vector3 localNormal{};
    if (nearAxis == 0) localNormal.x = nearSign;
    if (nearAxis == 1) localNormal.y = nearSign;
    if (nearAxis == 2) localNormal.z = nearSign;

    hit.collider = this;
    hit.distance = tNear;
    hit.point = ray.origin + ray.direction * tNear;
    hit.normal = rotation * localNormal;
    return true;
}

}  // namespace engine
