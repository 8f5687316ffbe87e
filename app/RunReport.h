#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kitefight {

// What a run says about itself as it ends (--run-report FILE), for the launch benchmarks: its own peak
// resident memory, and whether it had a sound device. The peak is the process's own high-water mark
// (VmHWM), which starts afresh at exec; a parent's view of a child (wait4's ru_maxrss) starts from the
// parent's own mark when the child was started with vfork, as posix_spawn does.
//
// The file holds one "key value" pair a line:
//   peak_resident_kib 12345
//   sound_output 0
struct RunReport {
    int64_t peakResidentKib = -1;  // -1: not known on this system
    bool soundOutput = false;

    // This process's peak resident memory in KiB, or -1 where the system does not say.
    static int64_t PeakResidentKib();
    // The VmHWM figure of a /proc/PID/status text in KiB; -1 when it has none.
    static int64_t ParsePeakResidentKib(std::string_view status);

    // Writes the report; false with the reason in `error` when the file cannot be written.
    bool Write(const std::string& path, std::string& error) const;
    // Reads a report that Write made; false when the file is missing or holds no peak figure.
    static bool Read(const std::string& path, RunReport& out);
};

}  // namespace kitefight
