#pragma once

#include <cstdint>

namespace kf_bench {

// Heap allocations made through global operator new since the program started.
uint64_t AllocationCount();

}  // namespace kf_bench
