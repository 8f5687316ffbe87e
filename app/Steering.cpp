/*
 * Plain geometry for flying a kite at enemy strings. On screen, Nearest compares strings through
 * XAtHeight, and Stick turns a target point into a stick position. In space, LengthChange weighs a
 * string length against the band ReachOf measures, and MeetingPoint finds where that length
 * touches the enemy string. The only state carried between calls is the heading, which the caller
 * keeps and passes to Stick.
 */
#include "app/Steering.h"

#include <algorithm>
#include <cmath>

namespace kitefight {

float Steering::XAtHeight(const ScreenString& string, float y) {
    const float dy = string.to.y - string.from.y;
    // An almost level string would divide by nearly zero, so its middle stands for it.
    if (std::fabs(dy) < 1e-3f) return (string.from.x + string.to.x) * 0.5f;
    const float t = std::clamp((y - string.from.y) / dy, 0.f, 1.f);
    return string.from.x + (string.to.x - string.from.x) * t;
}

std::optional<size_t> Steering::Nearest(engine::Vector2 kite, std::span<const ScreenString> strings) {
    std::optional<size_t> best;
    float bestDistance = 0.f;
    for (size_t i = 0; i < strings.size(); ++i) {
        const float distance = std::fabs(XAtHeight(strings[i], kite.y) - kite.x);
        // The strict comparison lets the earlier string win a tie.
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

engine::Vector2 Steering::Stick(engine::Vector2 kite, engine::Vector2 target, int& heading) {
    const float dx = target.x - kite.x;
    // With dx = 30 and heading -1 the kite is inside the sweep zone, so it keeps going left at the
    // minimum push, giving x = -0.45.
    if (std::fabs(dx) > kSweepPixels || heading == 0) heading = dx < 0.f ? -1 : 1;
    const float push = std::clamp(std::fabs(dx) / kFullPushPixels, kMinPush, 1.f);
    // Screen y grows downwards; the stick's y is up.
    const float lean = std::clamp((kite.y - target.y) / kFullPushPixels, -kMaxLean, kMaxLean);
    return {static_cast<float>(heading) * push, lean};
}

engine::Vector3 Steering::MeetingPoint(engine::Vector3 hand, engine::Vector3 a, engine::Vector3 b,
                                       float length) {
    // |a + t (b - a) - hand| = length, a quadratic in t.
    const engine::Vector3 d = b - a;
    const engine::Vector3 f = a - hand;
    const float qa = engine::Vector3::Dot(d, d);
    // Both ends coincide, and dividing by qa below would fail.
    if (qa < 1e-9f) return a;
    const float qb = 2.f * engine::Vector3::Dot(f, d);
    const float qc = engine::Vector3::Dot(f, f) - length * length;
    const float discriminant = qb * qb - 4.f * qa * qc;
    if (discriminant >= 0.f) {
        const float root = std::sqrt(discriminant);
        // qa is positive, so the larger root comes first and the point nearer b wins.
        for (const float t : {(-qb + root) / (2.f * qa), (-qb - root) / (2.f * qa)})
            if (t >= 0.f && t <= 1.f) return a + d * t;
    }
    // No point at that length: the nearest of the closest point and the two ends.
    const float tClosest = std::clamp(-engine::Vector3::Dot(f, d) / qa, 0.f, 1.f);
    engine::Vector3 best = a;
    float bestGap = std::fabs(engine::Vector3::Distance(hand, a) - length);
    for (const engine::Vector3 p : {b, a + d * tClosest}) {
        const float gap = std::fabs(engine::Vector3::Distance(hand, p) - length);
        if (gap < bestGap) best = p, bestGap = gap;
    }
    return best;
}

Steering::Reach Steering::ReachOf(engine::Vector3 hand, engine::Vector3 a, engine::Vector3 b) {
    const engine::Vector3 along = b - a;
    const float lengthSquared = engine::Vector3::Dot(along, along);
    const float t = lengthSquared < 1e-9f
                        ? 0.f
                        : std::clamp(engine::Vector3::Dot(hand - a, along) / lengthSquared, 0.f, 1.f);
    const engine::Vector3 closest = a + along * t;
    // Distance to a point along a segment peaks at an end, so checking both ends is enough.
    return {engine::Vector3::Distance(hand, closest),
            std::max(engine::Vector3::Distance(hand, a), engine::Vector3::Distance(hand, b))};
}

int Steering::LengthChange(float stringLength, Reach reach) {
    // For a reach of 10 to 20, lengths below 12 return 1, above 18 return -1, and those between
    // return 0.
    const float band = reach.farthest - reach.nearest;
    if (stringLength < reach.nearest + band * kReachMargin) return 1;
    if (stringLength > reach.farthest - band * kReachMargin) return -1;
    return 0;
}

}  // namespace kitefight
