/*
 * Times building a draw list from a fixed scene and drawing it, in one benchmark on an accelerated
 * window and in the other on a software target. Both construct the same scene object and hand a
 * drawing lambda to one shared measuring loop, which rebuilds the list, calls the lambda and
 * counts allocations around both steps. Positions, angles and motion come from index arithmetic,
 * not random numbers, so runs are comparable. The scene object registers its labels and sets the
 * global sky for as long as it lives.
 */
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/AllocCounter.h"
#include "bench/DrawWindow.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// Twenty fixed labels over the world, as a menu or the gameplay screen shows them.
class LabelOverlay final : public OverlayDrawer {
public:
    LabelOverlay() {
        // The strings are made once here, so drawing the labels builds none inside the measured
        // frames.
        for (int i = 0; i < 20; ++i) _texts.push_back("Label " + std::to_string(i + 1));
    }
    void DrawOverlay(DrawList& list) override {
        for (int i = 0; i < 20; ++i) {
            // Five columns and four rows: index 7 lands in column 2, row 1, at x 780, y 130.
            const Rect box{40.f + static_cast<float>(i % 5) * 370.f, 40.f + static_cast<float>(i / 5) * 90.f,
                           340.f, 70.f};
            list.AddText(_texts[static_cast<size_t>(i)], box, 40.f, Color::White(), TextAlign::Center,
                         i % 2 == 0);
        }
    }

private:
    std::vector<std::string> _texts;
};

// The sandbox frame: a gradient sky, the ground, 30 kites on 30 strings and 20 labels.
class SandboxFrame {
public:
    SandboxFrame() {
        world.scenes().Register("RenderBench", [](Scene&) {});
        Scene* scene = world.scenes().LoadSceneNow("RenderBench");
        AssetRegistry& assets = world.assets();

        GameObject& cameraObject = scene->CreateObject("Camera");
        cameraObject.transform().SetPosition({0.f, 1.7f, 0.f});
        cameraObject.transform().SetEulerAngles({-12.f, 0.f, 0.f});
        cameraObject.AddComponent<Camera>();

        auto& sky = assets.Create<Material>("Sky", Color{0.85f, 0.92f, 1.f, 1.f});
        sky.secondaryColor = Color{0.25f, 0.5f, 0.9f, 1.f};
        RenderSettings::skybox = &sky;
        scene->CreateObject("Ground").AddComponent<GroundRenderer>().material =
            &assets.Create<Material>("Ground", Color{0.35f, 0.6f, 0.3f, 1.f});

        auto& texture = assets.Create<Texture>("Kite", 128, 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // The sum of both distances from the centre keeps a diamond: pixel (63, 63) has 1
                // and is painted, while the corner (0, 0) has 127 and is left as the texture
                // started. The x < y test splits the diamond along its diagonal into two colours.
                const float d =
                    std::fabs(static_cast<float>(x) - 63.5f) + std::fabs(static_cast<float>(y) - 63.5f);
                if (d < 64.f)
                    texture.SetPixel(x, y,
                                     x < y ? Color{0.9f, 0.2f, 0.3f, 1.f} : Color{1.f, 0.85f, 0.2f, 1.f});
            }
        auto& sprite = assets.Create<Sprite>("KiteSprite", &texture);
        sprite.pixelsPerUnit = 40.f;
        auto& string = assets.Create<Material>("String", Color{0.95f, 0.95f, 0.95f, 1.f});

        for (int i = 0; i < 30; ++i) {
            // Three rows of ten: i = 13 gives x -11, z 65, height 11 and a roll of -1 degree.
            const float x = static_cast<float>(i % 10 - 5) * 7.f + 3.f;
            const float z = 40.f + static_cast<float>(i / 10) * 25.f;
            const float height = 8.f + static_cast<float>((i * 7) % 11);
            GameObject& kite = scene->CreateObject("Kite" + std::to_string(i));
            kite.transform().SetPosition({x, height, z});
            kite.transform().SetEulerAngles({0.f, 0.f, static_cast<float>((i * 23) % 40 - 20)});
            // Sway writes through these pointers, so the kite objects must stay loaded while
            // frames are measured.
            kites.push_back(&kite.transform());
            kite.AddComponent<SpriteRenderer>().sprite = &sprite;
            LineRenderer& line =
                scene->CreateObject("String" + std::to_string(i)).AddComponent<LineRenderer>();
            line.SetPosition(0, {x, 0.f, z + 30.f});
            // This end sits at the kite's position. Sway changes only the kite's angles, so the
            // line needs no update to stay attached.
            line.SetPosition(1, {x, height, z});
            line.startWidth = line.endWidth = 0.08f;
            line.material = &string;
        }
        // The registration takes the address of a member, so this object must stay where it was
        // built until the destructor unregisters it.
        OverlayDrawer::Register(&labels);
    }
    ~SandboxFrame() {
        OverlayDrawer::Unregister(&labels);
        // The sky material was created in this world's assets, so the global pointer is cleared
        // before the world goes.
        RenderSettings::skybox = nullptr;
        world.scenes().UnloadAll();
    }

    // Turns each kite a little, differently at each step, as the wind would.
    void Sway(int step) {
        for (size_t i = 0; i < kites.size(); ++i) {
            const int k = static_cast<int>(i);
            // This is the roll the constructor set, worked out afresh each time, so the swing of
            // up to 4 degrees stays centred on it and does not add up over the steps. The k * 7
            // puts neighbouring kites 0.7 radians apart.
            const float lean = static_cast<float>((k * 23) % 40 - 20);
            kites[i]->SetEulerAngles(
                {0.f, 0.f, lean + 4.f * std::sin(0.1f * static_cast<float>(step + k * 7))});
        }
    }

    World world;
    std::vector<Transform*> kites;
    LabelOverlay labels;
    FrameBuilder builder;
    DrawList list;
};

// Runs `draw` once per iteration after a warm-up frame (uploads, text) and reports the
// allocations of the frame builder (expected 0) and of the whole frame. Between frames, off the
// clock, the kites sway, so each frame draws what has moved (a drawer may keep what stands still).
template <typename Draw>
void MeasureFrames(benchmark::State& state, SandboxFrame& frame, Draw draw) {
    frame.builder.Build(frame.list);
    draw();
    uint64_t buildAllocations = 0;
    uint64_t allocations = 0;
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frame.Sway(++step);
        state.ResumeTiming();
        // The outer count covers build and draw, the inner one the build alone. Both start after
        // Sway, so its allocations are left out.
        const uint64_t before = kf_bench::AllocationCount();
        const uint64_t buildStart = kf_bench::AllocationCount();
        frame.builder.Build(frame.list);
        buildAllocations += kf_bench::AllocationCount() - buildStart;
        draw();
        allocations += kf_bench::AllocationCount() - before;
    }
    // kAvgIterations divides the sum by the iterations: 300 allocations over 100 frames show as 3.
    state.counters["build_allocs/frame"] =
        benchmark::Counter(static_cast<double>(buildAllocations), benchmark::Counter::kAvgIterations);
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // Not an average: the count is that of the last build.
    state.counters["quads"] = static_cast<double>(frame.builder.lastQuadCount());
}

void BM_DrawSandboxFrame_Accelerated_1280x720(benchmark::State& state) {
    std::string why;
    sdl::SdlWindow* window = kf_bench::AcceleratedWindow(why);
    if (window == nullptr) {
        state.SkipWithError(why.c_str());
        return;
    }
    SandboxFrame frame;
    state.SetLabel(window->rendererName());
    MeasureFrames(state, frame, [&] {
        window->drawer()->Draw(frame.list);
        // Reading a pixel waits until the GPU has finished the frame.
        uint32_t pixel = 0;
        // The pixel is read before presenting, since the back buffer's content is undefined
        // afterwards. The 4 passed below is the row pitch in bytes, one 32-bit pixel.
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
        benchmark::DoNotOptimize(pixel);
        SDL_RenderPresent(window->renderer());
    });
}
BENCHMARK(BM_DrawSandboxFrame_Accelerated_1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    // CPU time is the whole process's: a GL driver that rasterises on the CPU does it on threads of its own.
    ->MeasureProcessCPUTime();

void BM_DrawFrame_Software_640x360(benchmark::State& state) {
    SandboxFrame frame;
    sdl::SdlOffscreen target(640, 360);
    // Without a target the measuring loop is not entered, and the benchmark reports the error in
    // place of figures.
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    MeasureFrames(state, frame, [&] { target.Draw(frame.list); });
}
BENCHMARK(BM_DrawFrame_Software_640x360)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
