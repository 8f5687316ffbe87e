#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Smooth value noise on an integer lattice, for clouds, hills and paper grain. Everything follows
// from the seed: the same seed gives the same field on every machine and every run. Fractal
// remembers the last lattice cell of each octave (neighbouring pixels share it), so one noise is
// used by one thread at a time; painters each make their own.
class PaintNoise {
public:
    explicit PaintNoise(uint32_t seed);

    // Noise in [0, 1] at (x, y), in lattice cells. With periodX > 0 the field repeats every
    // periodX cells along x, so a picture made from it tiles side by side.
    float Value(float x, float y, int periodX = 0) const;
    // Several octaves of Value, each at twice the frequency and `gain` times the weight of the
    // last, normalised back to [0, 1]. A period carries over to every octave.
    float Fractal(float x, float y, int octaves, float gain = 0.5f, int periodX = 0) const;
    // A well-mixed value in [0, 1) for an integer position: per-item random choices.
    float Hash01(int32_t x, int32_t y = 0) const;

private:
    // A lattice cell's corner values, for the cell at (ix, iy) with that period.
    struct Cell {
        bool valid = false;
        int ix = 0;
        int iy = 0;
        int period = 0;
        float a = 0.f, b = 0.f, c = 0.f, d = 0.f;
    };
    static constexpr int kRememberedOctaves = 8;
    const Cell& CornersOf(int ix, int iy, int periodX, Cell& cell) const;
    float Interpolate(float x, float y, int periodX, Cell& cell) const;

    // The hash of the lattice row y, which every point of that row shares.
    uint32_t RowHash(int32_t y) const;
    float CellValue(int32_t x, uint32_t rowHash) const;

    uint32_t _seedHash;  // the seed's own mix, the same for every lattice point
    mutable std::array<Cell, kRememberedOctaves> _lastCells{};
};

}  // namespace engine
