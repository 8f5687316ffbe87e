#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kitefight::bench {

// One run of the game's executable as a whole process, its output thrown away.
struct LaunchResult {
    bool ok = false;  // started, and exited with status 0
    // From the spawn to the exit, as the caller waits for it: the launch, the run and the ending (for a
    // windowed run, the GL driver's unloading and the address space's teardown among it).
    double toExitSeconds = 0.0;
    // From the spawn to the end of the game's first frame (presented, in a window); -1 when the game
    // did no frame or did not say when.
    double toFirstFrameSeconds = -1.0;
    double peakMiB = 0.0;      // the game's own peak resident memory (its run report); 0 when unknown
    bool soundOutput = false;  // the game had a sound device
};

// Seconds from `spawnNs` to `firstFrameNs`, two readings of the system-wide monotonic clock (the
// starting process's before the spawn, the game's after its first frame); -1 when the game did no frame
// (firstFrameNs < 0) or the frame's time is not after the spawn, which no run on that clock gives.
double SecondsToFirstFrame(int64_t spawnNs, int64_t firstFrameNs);

// Runs `binary` with `args` and waits for it. The game is given --run-report with `reportFile` (made
// and removed here), and the peak is the one the game reports for its own address space. It is not wait4's
// ru_maxrss: a child started with vfork (as posix_spawn does) has that figure start at the parent's own peak,
// so a launch measured after heavier benchmarks would read as large as they were.
LaunchResult RunGame(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& reportFile);

}  // namespace kitefight::bench
