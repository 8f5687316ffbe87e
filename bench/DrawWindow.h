#pragma once

#include <string>

#include "engine/backends/sdl/SdlWindow.h"

namespace kf_bench {

// The hidden 1280x720 window on the accelerated renderer that every draw benchmark of the run draws
// in, without vsync. It is opened on first use and kept to the end: all repetitions of a benchmark
// must run alike or skip alike (the benchmark library aborts the run when only some skip), and a
// window opened per repetition may fail on one of them. Null when there is none; `why` then says
// why, the same for the whole run.
engine::sdl::SdlWindow* AcceleratedWindow(std::string& why);

}  // namespace kf_bench
