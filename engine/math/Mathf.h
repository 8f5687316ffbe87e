#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

// Scalar helpers, grouped like a static class (hence the capitalised namespace).
namespace engine::Mathf {  // NOLINT(readability-identifier-naming)

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Machine epsilon of a 32-bit float; the smallest meaningful relative difference.
inline constexpr float Epsilon = std::numeric_limits<float>::epsilon();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

inline constexpr float Clamp(float value, float lo, float hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
inline constexpr int Clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
inline constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

inline constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where value lies between a and b, as a fraction clamped to [0, 1]; 0 when a == b.
inline constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

inline constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

// True when a and b differ by less than a relative tolerance of 1e-6 (or a tiny absolute one near 0).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// t wrapped into [0, length); length must be positive.
inline float Repeat(float t, float length) {
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length for tiny negative t.
    return r >= length ? 0.0f : Clamp(r, 0.0f, length);
}

// t bounced between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference from angle a to angle b in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// current moved toward target by at most maxDelta (a negative maxDelta moves away).
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

// Critically damped spring toward target. smoothTime is the rough time to reach the target
// (at least 0.0001 s); maxSpeed caps the speed (infinity: no cap); velocity is carried between
// calls. The result never passes the target: on arrival the target is returned and velocity zeroed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

// SmoothDamp with no speed cap.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    return SmoothDamp(current, target, velocity, smoothTime, Infinity, dt);
}

}  // namespace engine::Mathf
