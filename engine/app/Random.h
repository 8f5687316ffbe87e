#pragma once

#include <cstdint>

namespace engine {

// The engine's global uniform random generator (Mersenne Twister, 32 bit). Until Seed is called it
// seeds itself from the system's random device at first use. The mapping from generator output to
// ranges is our own, so a seed gives the same sequence on every platform and standard library.
// Main thread only.
class Random {
public:
    static void Seed(uint32_t seed);

    // Uniform integer in [minInclusive, maxExclusive). Equal bounds give minInclusive; reversed
    // bounds (max < min) give a value in (maxExclusive, minInclusive].
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive], both ends included. Reversed bounds are
    // accepted and give a value between them.
    static float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1], both ends included.
    static float value();
};

}  // namespace engine
