#include "engine/math/Mathf.h"

#include "engine/math/Vector3.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // One spring for every value type: a float is the x axis of a vector.
    Vector3 velocity3{velocity, 0.f, 0.f};
    const float output =
        Vector3::SmoothDamp({current, 0.f, 0.f}, {target, 0.f, 0.f}, velocity3, smoothTime, maxSpeed, dt).x;
    velocity = velocity3.x;
    return output;
}

}  // namespace engine::Mathf
