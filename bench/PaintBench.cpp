// The painter's cost for the pictures that cost most: the sky's clouds (fractal noise over every
// pixel), the surroundings strip, a kite and an environment cover (shapes and their distance
// callbacks), and the fight's burst (large polygons). Each paints into a fresh bitmap, as a picture
// is painted when the cache does not hold it.

#include <benchmark/benchmark.h>

#include "engine/paint/Bitmap.h"
#include "engine/paint/PaintNoise.h"
#include "game/content/pictures/Pictures.h"

namespace {

namespace P = kitefight::Pictures;

void BM_PaintSky(benchmark::State& state) {
    for (auto _ : state) {
        engine::Bitmap canvas(P::kSkyWidth, P::kSkyHeight);
        P::PaintSky(canvas, 0.f, 0.f, float(P::kSkyWidth), float(P::kSkyHeight), P::SkyKind::Day, 3);
        benchmark::DoNotOptimize(canvas.Pixel(10, 10));
    }
}
BENCHMARK(BM_PaintSky)->Unit(benchmark::kMillisecond);

void BM_PaintSurroundings(benchmark::State& state) {
    for (auto _ : state) {
        engine::Bitmap canvas(P::kSurroundingsWidth, P::kSurroundingsHeight);
        P::PaintSurroundings(canvas, 0.f, 0.f, float(P::kSurroundingsWidth), float(P::kSurroundingsHeight),
                             P::Scenery::Village, P::SkyKind::Dusk, 5);
        benchmark::DoNotOptimize(canvas.Pixel(10, 200));
    }
}
BENCHMARK(BM_PaintSurroundings)->Unit(benchmark::kMillisecond);

void BM_PaintKite(benchmark::State& state) {
    for (auto _ : state) {
        engine::Bitmap canvas(P::kKiteSize, P::kKiteSize);
        P::PaintKite(canvas, 0.f, 0.f, float(P::kKiteSize), P::StockKiteSchemes()[4]);
        benchmark::DoNotOptimize(canvas.Pixel(128, 128));
    }
}
BENCHMARK(BM_PaintKite)->Unit(benchmark::kMillisecond);

void BM_PaintFractalNoise(benchmark::State& state) {
    const engine::PaintNoise noise(11);
    for (auto _ : state) {
        float sum = 0.f;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) sum += noise.Fractal(float(x) / 37.f, float(y) / 23.f, 4, 0.45f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_PaintFractalNoise)->Unit(benchmark::kMillisecond);

void BM_PaintShapes(benchmark::State& state) {
    // Many mid-sized soft and crisp shapes: the coverage loop and the distance callbacks.
    for (auto _ : state) {
        engine::Bitmap canvas(512, 512);
        for (int i = 0; i < 40; ++i) {
            const float x = float(i % 8) * 64.f + 32.f;
            const float y = float(i / 8) * 96.f + 48.f;
            const engine::Shape shape =
                engine::Shape::Polygon({{x - 30.f, y + 30.f}, {x, y - 40.f}, {x + 30.f, y + 30.f}}) |
                engine::Shape::Circle({x, y}, 22.f);
            canvas.Fill(shape, engine::Color::Red().WithAlpha(0.8f), i % 2 == 0 ? 1.f : 6.f);
        }
        benchmark::DoNotOptimize(canvas.Pixel(32, 48));
    }
}
BENCHMARK(BM_PaintShapes)->Unit(benchmark::kMillisecond);

}  // namespace
