#include "engine/paint/PaintNoise.h"

#include <cmath>

namespace engine {

namespace {

uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

float Smooth(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

int Wrap(int v, int period) {
    if (period <= 0) return v;
    const int r = v % period;
    return r < 0 ? r + period : r;
}

}  // namespace

float PaintNoise::Hash01(int32_t x, int32_t y) const {
    const uint32_t h =
        Mix(uint32_t(x) * 0x8da6b343U ^ Mix(uint32_t(y) * 0xd8163841U ^ Mix(_seed + 0x9e3779b9U)));
    return float(h >> 8) * (1.f / 16777216.f);
}

float PaintNoise::Value(float x, float y, int periodX) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const int x0 = Wrap(ix, periodX);
    const int x1 = Wrap(ix + 1, periodX);
    const float a = Hash01(x0, iy);
    const float b = Hash01(x1, iy);
    const float c = Hash01(x0, iy + 1);
    const float d = Hash01(x1, iy + 1);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float PaintNoise::Fractal(float x, float y, int octaves, float gain, int periodX) const {
    float sum = 0.f;
    float weight = 1.f;
    float total = 0.f;
    float frequency = 1.f;
    int period = periodX;
    for (int i = 0; i < octaves; ++i) {
        // Each octave reads a different part of the lattice so that octaves do not line up.
        const float offset = float(i) * 17.31f;
        sum += Value(x * frequency, y * frequency + offset, period) * weight;
        total += weight;
        weight *= gain;
        frequency *= 2.f;
        period *= 2;
    }
    return total > 0.f ? sum / total : 0.f;
}

}  // namespace engine
