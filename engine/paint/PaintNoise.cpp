/*
 * Generates repeatable value noise from a seed: lattice corners are hashed to numbers, and a point
 * blends the four corners around it. Value samples one layer and Fractal sums layers of doubling
 * frequency. Both go through Interpolate and CornersOf, and Fractal keeps the last cell of its
 * first octaves in _lastCells, so that nearby samples skip the hashing.
 */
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

// The slope is zero at both 0 and 1, so cells join without visible creases.
float Smooth(float t) { return t * t * t * (t * (t * 6.f - 15.f) + 10.f); }

int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder keeps the sign of v: with period 4, -1 gives -1 and is moved to 3.
    const int r = v % period;
    return r < 0 ? r + period : r;
}

}  // namespace

PaintNoise::PaintNoise(uint32_t seed) : _seedHash(Mix(seed + 0x9e3779b9U)) {}

uint32_t PaintNoise::RowHash(int32_t y) const { return Mix(uint32_t(y) * 0xd8163841U ^ _seedHash); }

float PaintNoise::CellValue(int32_t x, uint32_t rowHash) const {
    const uint32_t h = Mix(uint32_t(x) * 0x8da6b343U ^ rowHash);
    // Only the top 24 bits are used, as a float holds them exactly; the result stays below 1.
    return float(h >> 8) * (1.f / 16777216.f);
}

float PaintNoise::Hash01(int32_t x, int32_t y) const { return CellValue(x, RowHash(y)); }

const PaintNoise::Cell& PaintNoise::CornersOf(int ix, int iy, int periodX, Cell& cell) const {
    // Neighbouring pixels mostly fall in the same lattice cell: its corners are hashed once.
    if (cell.valid && cell.ix == ix && cell.iy == iy && cell.period == periodX) return cell;
    // With period 4, cell 3 takes its right corners from column 0, which closes the seam. Only x
    // wraps.
    const int x0 = Wrap(ix, periodX);
    const int x1 = Wrap(ix + 1, periodX);
    // The four corners share two row hashes.
    const uint32_t row0 = RowHash(iy);
    const uint32_t row1 = RowHash(iy + 1);
    cell = {true,
            ix,
            iy,
            periodX,
            CellValue(x0, row0),
            CellValue(x1, row0),
            CellValue(x0, row1),
            CellValue(x1, row1)};
    return cell;
}

float PaintNoise::Interpolate(float x, float y, int periodX, Cell& cell) const {
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = Smooth(x - fx);
    const float ty = Smooth(y - fy);
    const Cell& c = CornersOf(int(fx), int(fy), periodX, cell);
    const float top = c.a + (c.b - c.a) * tx;
    const float bottom = c.c + (c.d - c.c) * tx;
    return top + (bottom - top) * ty;
}

float PaintNoise::Value(float x, float y, int periodX) const {
    Cell cell;
    return Interpolate(x, y, periodX, cell);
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
        Cell scratch;
        Cell& cell = i < kRememberedOctaves ? _lastCells[size_t(i)] : scratch;
        sum += Interpolate(x * frequency, y * frequency + offset, period, cell) * weight;
        total += weight;
        weight *= gain;
        frequency *= 2.f;
        // Doubles along with frequency, so that each octave repeats over the same distance in x.
        period *= 2;
    }
    // Dividing by the summed weights keeps the range from growing with the octaves; no octaves
    // give 0.
    return total > 0.f ? sum / total : 0.f;
}

}  // namespace engine
