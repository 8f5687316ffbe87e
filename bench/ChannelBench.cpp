#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "bench/AllocCounter.h"
#include "game/core/VoidEventChannelSO.h"

namespace {

using kitefight::VoidEventChannelSO;

// A listener subscribed by member function, like the game's components.
class Listener {
public:
    void OnEventRaised() { ++calls; }
    int64_t calls = 0;
};

// One raise of a void channel with ten listeners: the snapshot reuses its buffer, so a raise in
// steady state allocates nothing ("allocs/raise" should read 0).
void BM_VoidChannelRaise_10Listeners(benchmark::State& state) {
    VoidEventChannelSO channel;
    std::array<Listener, 10> listeners;
    for (Listener& listener : listeners) channel.OnEventRaised.Add(&listener, &Listener::OnEventRaised);
    channel.RaiseEvent();  // warm the snapshot buffer

    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) {
        channel.RaiseEvent();
        benchmark::ClobberMemory();
    }
    const uint64_t allocations = kf_bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(listeners[9].calls);
}
BENCHMARK(BM_VoidChannelRaise_10Listeners);

// A raise whose handler raises the same channel again once: each nesting depth keeps its own
// snapshot buffer, so nested raises do not allocate either.
void BM_VoidChannelNestedRaise_10Listeners(benchmark::State& state) {
    VoidEventChannelSO channel;
    std::array<Listener, 10> listeners;
    bool nested = false;
    channel.OnEventRaised.Add(&nested, [&] {
        if (nested) return;
        nested = true;
        channel.RaiseEvent();
        nested = false;
    });
    for (Listener& listener : listeners) channel.OnEventRaised.Add(&listener, &Listener::OnEventRaised);
    channel.RaiseEvent();

    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) {
        channel.RaiseEvent();
        benchmark::ClobberMemory();
    }
    const uint64_t allocations = kf_bench::AllocationCount() - allocationsBefore;
    state.counters["allocs/raise"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(listeners[9].calls);
}
BENCHMARK(BM_VoidChannelNestedRaise_10Listeners);

}  // namespace
