/*
 * Measures what a world's tick costs when its coroutines have nothing to do, by starting many long
 * waits, letting a few ticks pass unmeasured, and then timing single ticks and counting their
 * allocations.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace {

class Waiter : public engine::Component {
public:
    // At 1/60 s a tick this wait lasts about 60 million ticks, far longer than the warm-up.
    engine::Routine WaitLong() { co_await engine::WaitForSeconds{1.0e6}; }
};

// One frame of 1,000 routines that are all waiting.
void BM_RoutineFrame_1000Waiting(benchmark::State& state) {
    engine::Time::Reset();
    engine::World world;
    world.scenes().Register("Bench", nullptr);
    engine::Scene* scene = world.scenes().LoadSceneNow("Bench");
    for (int i = 0; i < 1000; ++i) {
        auto& waiter = scene->CreateObject("Waiter").AddComponent<Waiter>();
        waiter.StartCoroutine(waiter.WaitLong());
    }
    for (int i = 0; i < 3; ++i) world.Tick(1.0 / 60.0);  // warm up
    const uint64_t before = kf_bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(before);
    // Read after the loop, so a figure below 1000 would show that some routines ended during the
    // measurement.
    state.counters["routines"] = static_cast<double>(world.routines().runningCount());
}
BENCHMARK(BM_RoutineFrame_1000Waiting);

}  // namespace
