/*
 * Scrambles a stepping 64-bit counter; floats and integers are drawn from it in call order.
 */
#include "engine/paint/PaintRandom.h"

namespace engine {

uint64_t PaintRandom::Next() {
    uint64_t z = (_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// 24 bits fit a float exactly, so the result never rounds up to 1.
float PaintRandom::Next01() { return float(Next() >> 40) * (1.f / 16777216.f); }

int PaintRandom::RangeInt(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo) + 1);
    return int(int64_t(lo) + int64_t(Next() % span));
}

}  // namespace engine
