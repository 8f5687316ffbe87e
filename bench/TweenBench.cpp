#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocCounter.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// One frame of 1,000 running tweens: every object sways forever between two points. Once the
// tweens have started, a frame must not touch the heap.
void BM_TweenFrame_1000(benchmark::State& state) {
    Time::Reset();
    World world;
    TweenService tweens;
    world.scenes().Register("TweenBench", [](Scene&) {});
    Scene* scene = world.scenes().LoadSceneNow("TweenBench");
    for (int i = 0; i < 1000; ++i) {
        GameObject& object = scene->CreateObject("Mover");
        const float x = static_cast<float>(i % 40);
        object.transform().SetLocalPosition({x, 0.f, static_cast<float>(i / 40)});
        DoLocalMove(object.transform(), {x, 5.f, 0.f}, 1.f + static_cast<float>(i % 7) * 0.25f)
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    // The first frame starts every tween (captures the start values).
    world.Tick(1.0 / 60.0);

    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(allocationsBefore);
    state.counters["tweens"] = static_cast<double>(tweens.ActiveCount());
    world.scenes().UnloadAll();
}
BENCHMARK(BM_TweenFrame_1000);

}  // namespace
