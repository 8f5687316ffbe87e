#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace kf_bench {

// Heap allocations made through global operator new since the program started.
uint64_t AllocationCount();

// A counter of the allocations made since `before` (an AllocationCount()), per benchmark iteration.
inline benchmark::Counter AllocationsSince(uint64_t before) {
    return benchmark::Counter(static_cast<double>(AllocationCount() - before),
                              benchmark::Counter::kAvgIterations);
}

}  // namespace kf_bench
