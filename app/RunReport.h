#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kitefight {

// What a run says about itself as it ends (--run-report FILE), for the launch benchmarks: its own peak
// resident memory, whether it had a sound device, and when its first frame was done. The peak is the
// process's own high-water mark (VmHWM), which starts afresh at exec; a parent's view of a child (wait4's
// ru_maxrss) starts from the parent's own mark when the child was started with vfork, as posix_spawn does.
// The first frame's time is read on the system-wide monotonic clock (CLOCK_MONOTONIC), so the process
// that started the game can set it against its own reading from the moment it started it: launch to
// first frame without the time the process takes to end.
//
// The file holds one "key value" pair a line:
//   peak_resident_kib 12345
//   sound_output 0
//   first_frame_ns 81234567890   (-1: the run did no frame)
struct RunReport {
    int64_t peakResidentKib = -1;  // -1: not known on this system
    bool soundOutput = false;
    // When the first frame was done: shown on the screen (after the window's present) in a run that
    // presents frames, its work done in a headless one. -1: the run did no frame.
    int64_t firstFrameNs = -1;

    // The monotonic clock's time now in nanoseconds, as firstFrameNs holds it.
    static int64_t MonotonicNs();

    // This process's peak resident memory in KiB, or -1 where the system does not say.
    static int64_t PeakResidentKib();
    // The VmHWM figure of a /proc/PID/status text in KiB; -1 when it has none.
    static int64_t ParsePeakResidentKib(std::string_view status);

    // Writes the report; false with the reason in `error` when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;
    // Reads a report that Write made; false when the file is missing or holds no peak figure. A report
    // without a first frame's time reads as a run that did no frame.
    static bool Read(const std::string& path, RunReport& out);
};

}  // namespace kitefight
