#include "engine/math/Vector3.h"

#include <algorithm>

namespace engine {

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float k = omega * dt;
    float decay = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);

    Vector3 originalTarget = target;
    Vector3 change = current - target;
    // The speed cap limits the distance the spring pulls across, as a length.
    float maxChange = maxSpeed * smoothTime;
    float sq = change.SqrMagnitude();
    if (sq > maxChange * maxChange && sq > 0.0f) change = change / std::sqrt(sq) * maxChange;
    target = current - change;

    Vector3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = target + (change + temp) * decay;

    // Never overshoot: past the target (along the approach direction) stops on it.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f || output == originalTarget) {
        output = originalTarget;
        velocity = Zero();
    }
    return output;
}

}  // namespace engine
