#pragma once

#include <cstdio>
#include <cstdlib>

// A fuzz target's invariant: when it does not hold, say which and abort, so libFuzzer keeps the
// input as a crash (and a replay of it fails).
#define KF_FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                              \
        if (!(condition)) {                                                                           \
            std::fprintf(stderr, "%s:%d: fuzz invariant failed: %s (%s)\n", __FILE__, __LINE__, what, \
                         #condition);                                                                 \
            std::abort();                                                                             \
        }                                                                                             \
    } while (false)
