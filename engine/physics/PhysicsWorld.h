#pragma once

#include <cstddef>
#include <cstdint>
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
// one in their Awake, so create it before the scenes whose colliders it should know. Queries do not allocate
// once the world has seen its colliders.
//
// Boxes are filed in a uniform grid by the axis-aligned box around them, so a cast looks only at the
// boxes along its path, nearest cells first, and gives what testing every box would. A box is filed
// again by the next cast after its object (or an ancestor) moves, which the cast learns from the
// moved-transform list. size and center are plain fields that tell no one of a change, so the first
// cast of each frame looks for changed ones; within the frame of such a change the box is met only
// where it was filed (tested exactly there).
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

    // The same query by testing every box in turn: slower, for checking the grid against.
    bool RaycastEveryBox(const Ray& ray, RaycastHit& hit,
                         float maxDistance = std::numeric_limits<float>::infinity(),
                         int layerMask = Layers::kAllLayers,
                         QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) const;

private:
    friend class BoxCollider;
    friend class Physics;
    struct Query;

    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);

    // Brings the grid up to the boxes' current placement.
    void Sync() const;
    void Rebuild() const;
    void File(BoxCollider& collider) const;
    void Unfile(BoxCollider& collider) const;
    size_t BucketOf(int x, int y, int z) const;
    void Test(BoxCollider& collider, Query& query) const;

    static constexpr int kMaxCellsPerBox = 64;  // a bigger box is tested by every cast instead

    static inline PhysicsWorld* _current = nullptr;
    static inline bool _absenceReported = false;  // "no physics world" said since the last one went

    World* _world = nullptr;               // the world this service registered with
    std::vector<BoxCollider*> _colliders;  // registration order
    uint64_t _nextOrder = 1;

    // The grid, worked out lazily by the casts (hence mutable: a cast changes no result).
    mutable std::vector<std::vector<BoxCollider*>> _buckets;  // cells hashed into buckets
    mutable std::vector<BoxCollider*> _oversized;
    mutable std::vector<BoxCollider*> _unfiled;  // registered since the last cast
    mutable float _cellSize = 1.f;
    mutable Vector3 _boundsMin{};  // around every filed box; grows until the next rebuild
    mutable Vector3 _boundsMax{};
    mutable bool _built = false;
    mutable size_t _builtFor = 0;  // the box count the grid was sized for
    mutable int64_t _shapesCheckedFrame = -1;
    mutable uint32_t _queryStamp = 0;
};

}  // namespace engine
