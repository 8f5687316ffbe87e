#include "engine/math/Mathf.h"

namespace engine::Mathf {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float k = omega * dt;
    // Pade-style approximation of exp(-k), accurate enough for frame-sized steps.
    float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);

    float originalTarget = target;
    float change = current - target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never overshoot: arriving at or past the target stops there.
    bool arrived = originalTarget > current ? output >= originalTarget : output <= originalTarget;
    if (arrived) {
        output = originalTarget;
        velocity = 0.0f;
    }
    return output;
}

}  // namespace engine::Mathf
