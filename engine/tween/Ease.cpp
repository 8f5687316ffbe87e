/*
 * Maps a progress t, meant to run from 0 to 1, to an eased value by one formula per curve. Curve
 * picks the formula and hands the bounce and elastic shapes to the helpers above it. In curves
 * start slowly, Out curves are the same shape turned half a circle, and InOut curves join a
 * half-size copy of each at t = 0.5. Nothing clamps t or the result, and the elastic and back
 * curves can leave the 0 to 1 range on purpose.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine::Easing {
namespace {

constexpr float kHalfPi = Mathf::PI * 0.5f;
constexpr float kTwoPi = Mathf::PI * 2.0f;
// Period of the elastic curves as a fraction of the duration.
constexpr float kElasticPeriod = 0.3f;
constexpr float kInOutElasticPeriod = 0.45f;

// Four parabolas of equal steepness, meeting at the value 1. As n equals d squared, the first
// reaches 1 at t = 1/d, about 0.364. Each later one is centred between its two contacts and lifted
// so that it touches 1 at both ends: the second dips to 0.75 at t = 1.5/d.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Plays the bounce backwards and upside down, so the small hops come first.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// A sine wave fading by powers of two around the end value 1. The shift of a quarter period makes
// the sine -1 at t = 0, so the curve starts at 0 there.
float OutElastic(float t, float period) {
    const float shift = period / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
}

// Here u runs from -1 to 0 and the wave grows instead of fading; at u = 0 the shifted sine is -1,
// and the leading minus turns it into 1.
float InElastic(float t, float period) {
    const float shift = period / 4.0f;
    const float u = t - 1.0f;
    return -(std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / period));
}

// Stretches t to u from -1 to 1, growing before the middle and fading after it. Both branches give
// 0.5 at u = 0, so there is no jump.
float InOutElastic(float t) {
    const float shift = kInOutElasticPeriod / 4.0f;
    const float u = t * 2.0f - 1.0f;
    if (u < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * kTwoPi / kInOutElasticPeriod);
    return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - shift) * kTwoPi / kInOutElasticPeriod) + 1.0f;
}

}  // namespace

float Curve(Ease ease, float t) {
    constexpr float s = kEaseOvershoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            // Both halves meet at 0.5, and they mirror each other: t = 0.25 gives 0.125 and t =
            // 0.75 gives 0.875.
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            // Moves the second half to u from -1 to 0, where the odd power is negative: t = 0.75
            // gives u = -0.5 and a result of 0.9375.
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            // An even power loses the sign of u, so it is subtracted from 1 here, where the cubic
            // and quintic curves add theirs.
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.0f * t * t * t * t;
            const float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.0f * t * t * t * t * t;
            const float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u * u * u + 1.0f;
        }
        case Ease::InExpo:
            // An exponential does not touch zero: t = 0 gives 2 to the power -10, about 0.001,
            // while t = 1 gives exactly 1.
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            // The max keeps the root's argument from going negative, which would give NaN if t ran
            // slightly past 1.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::max(0.0f, 1.0f - 4.0f * t * t)));
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            return InOutElastic(t);
        case Ease::InBack:
            // Negative while (s + 1) * t is below s, which is the pull backwards before the move;
            // at t = 1 the s terms cancel and leave 1.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the overshoot factor is raised to keep the
            // swing visible.
            constexpr float s2 = s * 1.525f;
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Each half runs a whole bounce at double speed: t = 0.25 takes half of InBounce(0.5),
            // about 0.117.
            return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // A value that matches no case falls back to the linear curve.
    return t;
}

}  // namespace engine::Easing
