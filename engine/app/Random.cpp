#include "engine/app/Random.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <random>

namespace engine {
namespace {

struct Generator {
    std::mt19937 engine;
    bool seeded = false;
};

Generator& State() {
    static Generator generator;
    return generator;
}

uint32_t SystemSeed() {
    try {
        std::random_device device;
        return device();
    } catch (...) {
        // No random device on this system: the clock is good enough for game randomness.
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

uint32_t Next() {
    Generator& state = State();
    if (!state.seeded) {
        state.engine.seed(SystemSeed());
        state.seeded = true;
    }
    return static_cast<uint32_t>(state.engine());
}

// Uniform in [0, span) for span > 0, without the bias of a plain modulo: outputs below
// 2^32 mod span are drawn again.
uint32_t Below(uint32_t span) {
    const uint32_t threshold = (0u - span) % span;
    for (;;) {
        const uint32_t x = Next();
        if (x >= threshold) return x % span;
    }
}

}  // namespace

void Random::Seed(uint32_t seed) {
    Generator& state = State();
    state.engine.seed(seed);
    state.seeded = true;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive == minInclusive) return minInclusive;
    if (maxExclusive > minInclusive) {
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(span));
    }
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(minInclusive) - maxExclusive);
    return static_cast<int>(static_cast<int64_t>(maxExclusive) + 1 + Below(span));
}

float Random::value() {
    return static_cast<float>(static_cast<double>(Next()) / std::numeric_limits<uint32_t>::max());
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    const float result = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding must not step outside the bounds.
    const float low = std::min(minInclusive, maxInclusive);
    const float high = std::max(minInclusive, maxInclusive);
    return std::clamp(result, low, high);
}

}  // namespace engine
