#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// A half-line in world space. `direction` is expected to be a unit vector; ray casts normalise it
// anyway, so a ray built from two points works as well.
struct Ray {
    Vector3 origin;
    Vector3 direction;

    // The point `distance` world units along the ray.
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
