/*
 * Forwards static calls to the current PhysicsWorld and has a fixed answer for when none exists:
 * casts miss, the trigger rule reads true, and setting it is ignored.
 */
#include "engine/physics/Physics.h"

#include "engine/log/Log.h"

namespace engine {
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggers) {
    if (!PhysicsWorld::HasCurrent()) {
        // Cleared so the caller does not read a collider left from an earlier cast.
        hit = RaycastHit{};
        // Said once per absence: a frame loop casting every frame would repeat it endlessly.
        if (!PhysicsWorld::_absenceReported) {
            // The destructor of the current PhysicsWorld resets this flag, so the next absence is
            // reported again.
            PhysicsWorld::_absenceReported = true;
            Log::Error("Physics: no physics world exists; ray casts hit nothing");
        }
        return false;
    }
    return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction queryTriggers) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask, queryTriggers);
}

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::HasCurrent() ? PhysicsWorld::Current().queriesHitTriggers : true;
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld::HasCurrent()) PhysicsWorld::Current().queriesHitTriggers = value;
}

}  // namespace engine
