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

// Raises the warmed-up channel once per iteration and counts the allocations.
void MeasureRaises(benchmark::State& state, VoidEventChannelSO& channel) {
    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) {
        channel.RaiseEvent();
        benchmark::ClobberMemory();
    }
    state.counters["allocs/raise"] = kf_bench::AllocationsSince(allocationsBefore);
}

// One raise of a void channel with ten listeners: the snapshot reuses its buffer, so a raise in
// steady state allocates nothing ("allocs/raise" should read 0).
void BM_VoidChannelRaise_10Listeners(benchmark::State& state) {
    VoidEventChannelSO channel;
    std::array<Listener, 10> listeners;
    for (Listener& listener : listeners) channel.OnEventRaised.Add(&listener, &Listener::OnEventRaised);
    channel.RaiseEvent();  // warm the snapshot buffer

    MeasureRaises(state, channel);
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

    MeasureRaises(state, channel);
    benchmark::DoNotOptimize(listeners[9].calls);
}
BENCHMARK(BM_VoidChannelNestedRaise_10Listeners);

}  // namespace
