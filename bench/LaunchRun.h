#pragma once

#include <string>
#include <vector>

namespace kitefight::bench {

// One run of the game's executable as a whole process, its output thrown away.
struct LaunchResult {
    bool ok = false;           // started, and exited with status 0
    double seconds = 0.0;      // from the spawn to the exit, as the caller waits for it
    double peakMiB = 0.0;      // the game's own peak resident memory (its run report); 0 when unknown
    bool soundOutput = false;  // the game had a sound device
};

// Runs `binary` with `args` and waits for it. The game is given --run-report with `reportFile` (made
// and removed here), and the peak is the one the game reports for its own address space. It is not wait4's
// ru_maxrss: a child started with vfork (as posix_spawn does) has that figure start at the parent's own peak,
// so a launch measured after heavier benchmarks would read as large as they were.
LaunchResult RunGame(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& reportFile);

}  // namespace kitefight::bench
