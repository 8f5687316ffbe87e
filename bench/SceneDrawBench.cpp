#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/AllocCounter.h"
#include "bench/DrawWindow.h"
#include "engine/app/EngineServices.h"
#include "engine/app/Random.h"
#include "engine/backends/sdl/SdlDrawer.h"
#include "engine/backends/sdl/SdlOffscreen.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/RenderSettings.h"
#include "engine/time/Time.h"
#include "game/content/scenes/GameContent.h"

namespace {

// The game's own scenes, built as in a run: every service, the content, a second of frames.
class GameScene {
public:
    explicit GameScene(const char* name, int level) {
        engine::Time::Reset();
        kitefight::ContentOptions options;
        options.startScene = name;
        options.level = level;
        kitefight::InstallContent(world, options);
        engine::Random::Seed(7);  // the same menu backdrop and rate-us roll on every run
        world.scenes().LoadSceneNow(name);
        for (int i = 0; i < 60; ++i) world.Tick(1.0 / 60.0);
    }
    ~GameScene() {
        world.scenes().UnloadAll();
        engine::RenderSettings::skybox = nullptr;
    }

    engine::World world;
    engine::EngineServices services;
    engine::FrameBuilder builder;
    engine::DrawList list;
};

// 0: the sandbox; 1: the gameplay scene on the last level (8 enemies); 2: the menu's main panel.
const char* SceneOf(int64_t which) {
    if (which == 2) return kitefight::scenes::MainMenu;
    return which == 0 ? kitefight::scenes::Sandbox : kitefight::scenes::Gameplay;
}

// The scene runs between frames, off the clock, so each frame draws what has moved since the last
// (a drawer may keep what stands still); the figures are those of building and drawing the frame.
template <typename Draw>
void Measure(benchmark::State& state, GameScene& scene, Draw draw) {
    scene.builder.Build(scene.list);
    draw();
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.world.Tick(1.0 / 60.0);
        state.ResumeTiming();
        const uint64_t before = kf_bench::AllocationCount();
        scene.builder.Build(scene.list);
        draw();
        allocations += kf_bench::AllocationCount() - before;
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["commands"] = static_cast<double>(scene.list.commands().size());
}

// Args as SceneOf.
void BM_DrawGameScene_Accelerated_1280x720(benchmark::State& state) {
    std::string why;
    engine::sdl::SdlWindow* window = kf_bench::AcceleratedWindow(why);
    if (window == nullptr) {
        state.SkipWithError(why.c_str());
        return;
    }
    GameScene scene(SceneOf(state.range(0)), 9);
    state.SetLabel(std::string(SceneOf(state.range(0))) + " " + window->rendererName());
    engine::sdl::SdlDrawer& drawer = *window->drawer();
    double fromCopies = 0.0;
    double groupsMade = 0.0;
    Measure(state, scene, [&] {
        drawer.Draw(scene.list);
        fromCopies +=
            static_cast<double>(drawer.lastFrame().fromStillCopy + drawer.lastFrame().fromStillGroup);
        groupsMade += drawer.lastFrame().madeStillGroup ? 1.0 : 0.0;
        uint32_t pixel = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(window->renderer(), &one, SDL_PIXELFORMAT_ABGR8888, &pixel,
                             4);  // waits for the GPU
        benchmark::DoNotOptimize(pixel);
        SDL_RenderPresent(window->renderer());
    });
    // What the drawer took from its copies of what stands still, and how often it made the group anew.
    state.counters["kept/frame"] = benchmark::Counter(fromCopies, benchmark::Counter::kAvgIterations);
    state.counters["regrouped/frame"] = benchmark::Counter(groupsMade, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DrawGameScene_Accelerated_1280x720)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    // CPU time is the whole process's: a GL driver that rasterises on the CPU does it on threads of its own.
    ->MeasureProcessCPUTime();

void BM_DrawGameScene_Software_640x360(benchmark::State& state) {
    GameScene scene(SceneOf(state.range(0)), 9);
    engine::sdl::SdlOffscreen target(640, 360);
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    state.SetLabel(SceneOf(state.range(0)));
    Measure(state, scene, [&] { target.Draw(scene.list); });
}
BENCHMARK(BM_DrawGameScene_Software_640x360)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The menu's main panel at 1280x720 on the software renderer, for machines without a display.
void BM_DrawMenu_Software_1280x720(benchmark::State& state) {
    GameScene scene(kitefight::scenes::MainMenu, 0);
    engine::sdl::SdlOffscreen target(1280, 720);
    if (!target.ok()) {
        state.SkipWithError(target.error().c_str());
        return;
    }
    Measure(state, scene, [&] { target.Draw(scene.list); });
}
BENCHMARK(BM_DrawMenu_Software_1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
