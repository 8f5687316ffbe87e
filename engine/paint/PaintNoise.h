#pragma once

#include <cstdint>

namespace engine {

// Smooth value noise on an integer lattice, for clouds, hills and paper grain. Everything follows
// from the seed: the same seed gives the same field on every machine and every run.
class PaintNoise {
public:
    explicit PaintNoise(uint32_t seed) : _seed(seed) {}

    // Noise in [0, 1] at (x, y), in lattice cells. With periodX > 0 the field repeats every
    // periodX cells along x, so a picture made from it tiles side by side.
    float Value(float x, float y, int periodX = 0) const;
    // Several octaves of Value, each at twice the frequency and `gain` times the weight of the
    // last, normalised back to [0, 1]. A period carries over to every octave.
    float Fractal(float x, float y, int octaves, float gain = 0.5f, int periodX = 0) const;
    // A well-mixed value in [0, 1) for an integer position: per-item random choices.
    float Hash01(int32_t x, int32_t y = 0) const;

private:
    uint32_t _seed;
};

}  // namespace engine
