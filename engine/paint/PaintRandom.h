#pragma once

#include <cstdint>

namespace engine {

// A small, fast generator of random numbers from a seed (SplitMix64), for placing things in a
// picture. Never global: each picture makes its own.
class PaintRandom {
public:
    explicit PaintRandom(uint64_t seed) : _state(seed) {}

    uint64_t Next();
    // Uniform in [0, 1).
    float Next01();
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
    // Uniform integer in [lo, hi]; lo when hi < lo.
    int RangeInt(int lo, int hi);

private:
    uint64_t _state;
};

}  // namespace engine
