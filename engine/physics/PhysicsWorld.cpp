/*
 * Answers ray casts over registered boxes through a hashed uniform grid that is brought up to date
 * only when a cast needs it. Register merely queues a box; Raycast calls Sync, which files queued,
 * moved and reshaped boxes or rebuilds the whole grid, then walks the cells along the ray and
 * passes what it finds to Test. Test keeps the nearest hit in a Query shared by the whole walk.
 * Each box carries its own filing state, so the grid and those fields have to change together
 * through File and Unfile.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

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
    // A World is optional. Without one there is no frame counter, and Sync then checks the boxes'
    // shapes on each cast.
    if (World::HasCurrent()) {
        _world = &World::Current();
        _world->AddService(this);
    }
}

PhysicsWorld::~PhysicsWorld() {
    for (BoxCollider* collider : _colliders) {
        collider->transform().Unwatch();
        collider->_world = nullptr;
        collider->_filed = false;
    }
    _colliders.clear();
    // _world may already be gone, so its address is only compared with the current World before it
    // is used.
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

// Takes the box over from another world if it has one, and leaves filing to the next Sync. The
// rising _order records registration order for settling ties between equally near hits.
void PhysicsWorld::Register(BoxCollider& collider) {
    if (collider._world == this) return;
    if (collider._world) collider._world->Unregister(collider);
    _colliders.push_back(&collider);
    collider._world = this;
    collider._order = _nextOrder++;
    collider._filed = false;
    collider.transform().Watch();
    _unfiled.push_back(&collider);
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    auto it = std::find(_colliders.begin(), _colliders.end(), &collider);
    if (it == _colliders.end()) return;
    _colliders.erase(it);
    if (collider._filed) Unfile(collider);
    // A box registered since the last cast still waits here; left in the list, it would be filed
    // by Sync after its removal.
    _unfiled.erase(std::remove(_unfiled.begin(), _unfiled.end(), &collider), _unfiled.end());
    collider.transform().Unwatch();
    if (collider._world == this) collider._world = nullptr;
}

namespace {

// Cell coordinates stay well inside int, whatever the box: a huge one spans many cells and is
// tested by every cast instead.
int CellIndex(float value, float cellSize) {
    // floor, not truncation, keeps cells equally wide across zero: -0.5 with cell size 2 gives
    // cell -1, not 0. The negated comparisons below also catch NaN, which lands on the lower
    // limit.
    const float cell = std::floor(value / cellSize);
    if (!(cell > -1e9f)) return -1000000000;
    if (!(cell < 1e9f)) return 1000000000;
    return static_cast<int>(cell);
}

// Fills the gap with the last element, so removal shifts nothing but changes the order; Test does
// not depend on it. Only one entry goes per call, because a box whose cells share a bucket is in
// that bucket once per cell.
void TakeOut(std::vector<BoxCollider*>& list, BoxCollider* collider) {
    auto it = std::find(list.begin(), list.end(), collider);
    assert(it != list.end() && "a filed box is missing from its cell");
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The mask replaces a modulo and needs a power-of-two bucket count, which Rebuild provides.
// Distant cells can share a bucket; that costs extra tests but no wrong hits, as Test checks the
// box itself.
size_t PhysicsWorld::BucketOf(int x, int y, int z) const {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                       static_cast<uint32_t>(z) * 83492791u;
    return h & (_buckets.size() - 1);
}

// Expects a box that is not in the grid. It stores the size, center and cell range used, because
// Sync compares the first two and Unfile needs the range to find the same buckets again.
void PhysicsWorld::File(BoxCollider& collider) const {
    const BoxCollider::WorldBox& box = collider.Box();
    collider._filed = true;
    collider._filedSize = collider.size;
    collider._filedCenter = collider.center;
    const float lo[3] = {box.boundsMin.x, box.boundsMin.y, box.boundsMin.z};
    const float hi[3] = {box.boundsMax.x, box.boundsMax.y, box.boundsMax.z};
    int64_t cells = 1;
    for (int axis = 0; axis < 3; ++axis) {
        collider._cellMin[axis] = CellIndex(lo[axis], _cellSize);
        collider._cellMax[axis] = CellIndex(hi[axis], _cellSize);
        cells *= static_cast<int64_t>(collider._cellMax[axis]) - collider._cellMin[axis] + 1;
    }
    // A box of 4 x 4 x 4 cells (64) is still filed, one of 5 x 4 x 4 (80) is not. NaN corners
    // would clamp to a single cell, hence the separate finite test.
    collider._oversized = !Finite(box.boundsMin) || !Finite(box.boundsMax) || cells > kMaxCellsPerBox;
    if (collider._oversized) {
        _oversized.push_back(&collider);
        return;
    }
    for (int x = collider._cellMin[0]; x <= collider._cellMax[0]; ++x)
        for (int y = collider._cellMin[1]; y <= collider._cellMax[1]; ++y)
            for (int z = collider._cellMin[2]; z <= collider._cellMax[2]; ++z)
                _buckets[BucketOf(x, y, z)].push_back(&collider);
    _boundsMin = Vector3::Min(_boundsMin, box.boundsMin);
    _boundsMax = Vector3::Max(_boundsMax, box.boundsMax);
}

// Works from the cell range stored by File, not the box's present placement, so it still finds the
// entries after a move.
void PhysicsWorld::Unfile(BoxCollider& collider) const {
    collider._filed = false;
    if (collider._oversized) {
        TakeOut(_oversized, &collider);
        return;
    }
    for (int x = collider._cellMin[0]; x <= collider._cellMax[0]; ++x)
        for (int y = collider._cellMin[1]; y <= collider._cellMax[1]; ++y)
            for (int z = collider._cellMin[2]; z <= collider._cellMax[2]; ++z)
                TakeOut(_buckets[BucketOf(x, y, z)], &collider);
}

// The cell is the median box's largest extent, so a typical box lies in a few cells and a cast steps
// over few empty ones; buckets number about twice the boxes.
void PhysicsWorld::Rebuild() const {
    for (auto& bucket : _buckets) bucket.clear();
    _oversized.clear();
    _unfiled.clear();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    _boundsMin = {kInf, kInf, kInf};
    _boundsMax = {-kInf, -kInf, -kInf};

    std::vector<float> extents;
    extents.reserve(_colliders.size());
    for (BoxCollider* collider : _colliders) {
        const BoxCollider::WorldBox& box = collider->Box();
        const Vector3 size = box.boundsMax - box.boundsMin;
        const float extent = std::max({size.x, size.y, size.z});
        if (std::isfinite(extent)) extents.push_back(extent);
    }
    _cellSize = 1.f;
    if (!extents.empty()) {
        auto middle = extents.begin() + static_cast<std::ptrdiff_t>(extents.size() / 2);
        // Only the middle element has to be in place, so no full sort is needed. Extents 1, 1, 2,
        // 40, 100 give a cell of 2, where the mean of 28.8 would follow the two big boxes.
        std::nth_element(extents.begin(), middle, extents.end());
        _cellSize = std::clamp(*middle, 1e-3f, 1e6f);
    }
    // Doubling from 64 keeps a power of two, as BucketOf needs: 100 boxes give 256.
    size_t buckets = 64;
    while (buckets < _colliders.size() * 2) buckets *= 2;
    if (_buckets.size() != buckets) _buckets.resize(buckets);

    for (BoxCollider* collider : _colliders) File(*collider);
    _built = true;
    _builtFor = _colliders.size();
}

void PhysicsWorld::Sync() const {
    const size_t count = _colliders.size();
    // Built for 100 boxes, the grid is rebuilt above 216 or below 42. The added 16 keeps small
    // counts from setting off a rebuild after every few changes.
    if (!_built || count > 2 * _builtFor + 16 || 2 * count + 16 < _builtFor) {
        Rebuild();
        Transform::ClearMoved();
        _shapesCheckedFrame = _world ? _world->frame() : -1;
        return;
    }
    for (BoxCollider* collider : _unfiled) File(*collider);
    _unfiled.clear();
    for (Transform* moved : Transform::moved()) {
        for (const auto& component : moved->gameObject().components()) {
            auto* collider = ComponentCast<BoxCollider>(component.get());
            if (collider == nullptr || collider->_world != this || !collider->_filed) continue;
            // Unfile has to come first, as File overwrites the cell range it reads.
            Unfile(*collider);
            File(*collider);
        }
    }
    Transform::ClearMoved();
    // size and center are plain fields: nothing tells of a change, so each frame's first cast looks.
    const int64_t frame = _world ? _world->frame() : -1;
    if (frame < 0 || frame != _shapesCheckedFrame) {
        _shapesCheckedFrame = frame;
        for (BoxCollider* collider : _colliders) {
            if (collider->_filed &&
                (collider->size != collider->_filedSize || collider->center != collider->_filedCenter)) {
                Unfile(*collider);
                File(*collider);
            }
        }
    }
}

// The state of one cast, handed from box to box. nearest starts at the distance limit and shrinks
// with each closer hit, which also shortens the ray for later boxes.
struct PhysicsWorld::Query {
    Ray ray;  // with a unit direction
    float maxDistance = 0.f;
    unsigned mask = 0;
    bool hitTriggers = true;
    uint32_t stamp = 0;
    bool found = false;
    float nearest = 0.f;
    uint64_t nearestOrder = 0;
    RaycastHit* hit = nullptr;
    RaycastHit candidate;
};

void PhysicsWorld::Test(BoxCollider& collider, Query& query) const {
    // A box can lie in several cells and come up in several pieces of the walk; the stamp lets it
    // through once per cast.
    if (collider._queryStamp == query.stamp) return;
    collider._queryStamp = query.stamp;
    if (collider.isTrigger && !query.hitTriggers) return;
    const int layer = collider.gameObject().layer;
    if (layer < 0 || layer >= Layers::kMaxLayers || !((query.mask >> layer) & 1u)) return;
    if (!collider.collides()) return;
    if (!collider.Raycast(query.ray, query.candidate, query.nearest)) return;
    // Equally near: the earlier-registered box wins, whatever order the cells gave.
    const float distance = query.candidate.distance;
    if (!query.found || distance < query.nearest ||
        (distance == query.nearest && collider._order < query.nearestOrder)) {
        *query.hit = query.candidate;
        query.nearest = distance;
        query.nearestOrder = collider._order;
        query.found = true;
    }
}

namespace {

// Normalises the direction and reads the trigger rule; false when the cast can meet nothing.
bool Prepare(const Ray& ray, float maxDistance, bool queriesHitTriggers,
             QueryTriggerInteraction queryTriggers, Ray& unit, bool& hitTriggers) {
    if (!(maxDistance >= 0.f)) return false;  // negative or NaN
    unit = ray;
    const float length = ray.direction.Magnitude();
    if (!(length > 1e-12f) || !std::isfinite(length)) return false;
    if (std::abs(length - 1.f) > 1e-6f) unit.direction = ray.direction / length;
    hitTriggers = queryTriggers == QueryTriggerInteraction::Collide ||
                  (queryTriggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    return true;
}

}  // namespace

bool PhysicsWorld::RaycastEveryBox(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                                   QueryTriggerInteraction queryTriggers) const {
    hit = RaycastHit{};
    Ray unit;
    bool hitTriggers = true;
    if (!Prepare(ray, maxDistance, queriesHitTriggers, queryTriggers, unit, hitTriggers)) return false;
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

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction queryTriggers) const {
    hit = RaycastHit{};
    Query query;
    if (!Prepare(ray, maxDistance, queriesHitTriggers, queryTriggers, query.ray, query.hitTriggers))
        return false;
    if (_colliders.empty()) return false;
    if (!Finite(query.ray.origin)) return RaycastEveryBox(ray, hit, maxDistance, layerMask, queryTriggers);
    Sync();

    query.maxDistance = maxDistance;
    query.nearest = maxDistance;
    query.mask = static_cast<unsigned>(layerMask);
    query.hit = &hit;
    // After the counter wraps, an old stamp could equal the new one and hide a box, so all are
    // wiped and 0 is left unused.
    if (++_queryStamp == 0) {
        for (BoxCollider* collider : _colliders) collider->_queryStamp = 0;
        _queryStamp = 1;
    }
    query.stamp = _queryStamp;

    // Oversized boxes are in no cell, so they are tested up front; a hit here can already end the
    // walk early.
    for (BoxCollider* collider : _oversized) Test(*collider, query);

    // The part of the ray inside the filed boxes' bounds: every hit point lies there.
    const Vector3 o = query.ray.origin;
    const Vector3 d = query.ray.direction;
    float t0 = 0.f;
    float t1 = maxDistance;
    const float origin[3] = {o.x, o.y, o.z};
    const float dir[3] = {d.x, d.y, d.z};
    const float lo[3] = {_boundsMin.x, _boundsMin.y, _boundsMin.z};
    const float hi[3] = {_boundsMax.x, _boundsMax.y, _boundsMax.z};
    for (int axis = 0; axis < 3 && t0 <= t1; ++axis) {
        if (std::abs(dir[axis]) < 1e-12f) {
            // Parallel to this pair of planes and outside them: -1 lies below t0, which starts at
            // 0 and only grows, so the range is empty.
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) t1 = -1.f;
            continue;
        }
        float ta = (lo[axis] - origin[axis]) / dir[axis];
        float tb = (hi[axis] - origin[axis]) / dir[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    if (!(t0 <= t1)) return query.found;

    // Walk the ray one cell length at a time, nearest first, looking at the cells around each piece;
    // once the nearest hit lies before the piece's end, no box further on can be nearer.
    const float step = _cellSize;
    if ((t1 - t0) / step > static_cast<float>(4 * _colliders.size() + 64)) {
        // A ray far longer than the boxes are many: testing each box is quicker.
        for (BoxCollider* collider : _colliders)
            if (collider->_filed) Test(*collider, query);
        return query.found;
    }
    for (float ta = t0;;) {
        const float next = ta + step;
        // Far out, ta + step can round back to ta (16777216 + 1 does), which would loop for ever;
        // the piece then takes all the rest.
        const float tb = next > ta ? std::min(next, t1) : t1;
        const Vector3 a = o + d * ta;
        const Vector3 b = o + d * tb;
        // Slack against missing a box at a cell border. It grows with the coordinates, as float
        // rounding does: about 0.0102 at (100, 0, 0) with a step of 2.
        const float pad = 1e-4f * (std::abs(a.x) + std::abs(a.y) + std::abs(a.z) + step) + 1e-5f;
        const Vector3 low = Vector3::Min(a, b) - Vector3{pad, pad, pad};
        const Vector3 high = Vector3::Max(a, b) + Vector3{pad, pad, pad};
        const int x0 = CellIndex(low.x, step), x1 = CellIndex(high.x, step);
        const int y0 = CellIndex(low.y, step), y1 = CellIndex(high.y, step);
        const int z0 = CellIndex(low.z, step), z1 = CellIndex(high.z, step);
        const int64_t cells = (int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1) * (int64_t{z1} - z0 + 1);
        if (cells > kMaxCellsPerBox) {
            // Far from the origin the rounding slack spans many cells: test every box instead.
            for (BoxCollider* collider : _colliders)
                if (collider->_filed) Test(*collider, query);
            return query.found;
        }
        for (int x = x0; x <= x1; ++x)
            for (int y = y0; y <= y1; ++y)
                for (int z = z0; z <= z1; ++z)
                    for (BoxCollider* collider : _buckets[BucketOf(x, y, z)]) Test(*collider, query);
        // Strictly less: a box met at exactly tb may turn up only in the next piece and win the
        // tie by its order.
        if (query.found && query.nearest < tb) break;
        if (!(tb < t1)) break;
        ta = tb;
    }
    return query.found;
}

}  // namespace engine
