/*
 * Reads and writes small line-based texts, with one scanner, ValueAfter, serving both the system's
 * process status and the report itself. The keys that Write puts down must match the ones Read
 * looks for. A missing figure comes out as -1, but the sound flag falls back to false.
 */
#include "app/RunReport.h"

#include <time.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace kitefight {

namespace {

// The whole-number value after `key` at the start of a line, skipping blanks; false without one.
bool ValueAfter(std::string_view text, std::string_view key, int64_t& out) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // A plain prefix test, so a report key must not be the beginning of another one.
        if (line.substr(0, key.size()) != key) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        int64_t value = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
        // The first line with the key decides: without a number there the search ends. Text after
        // the number is ignored, so "VmHWM: 5120 kB" gives 5120.
        if (ec != std::errc{} || ptr == line.data()) return false;
        out = value;
        return true;
    }
    return false;
}

std::string ReadWhole(const std::string& path, bool& ok) {
    std::ifstream file(path);
    ok = static_cast<bool>(file);
    std::stringstream text;
    if (ok) text << file.rdbuf();
    return text.str();
}

}  // namespace

int64_t RunReport::ParsePeakResidentKib(std::string_view status) {
    int64_t kib = -1;
    if (!ValueAfter(status, "VmHWM:", kib) || kib < 0) return -1;
    return kib;
}

int64_t RunReport::PeakResidentKib() {
    bool ok = false;
    const std::string status = ReadWhole("/proc/self/status", ok);
    return ok ? ParsePeakResidentKib(status) : -1;
}

int64_t RunReport::MonotonicNs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool RunReport::Write(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::trunc);
    if (file)
        file << "peak_resident_kib " << peakResidentKib << "\nsound_output " << (soundOutput ? 1 : 0)
             << "\nfirst_frame_ns " << firstFrameNs << "\n";
    // Closing flushes the buffer, so a write that fails only then still shows in the test below; a
    // file that did not open stays failed.
    file.close();
    if (!file) {
        error = "can't write the run report '" + path + "'";
        return false;
    }
    return true;
}

bool RunReport::Read(const std::string& path, RunReport& out) {
    bool ok = false;
    const std::string text = ReadWhole(path, ok);
    int64_t peak = -1;
    if (!ok || !ValueAfter(text, "peak_resident_kib", peak)) return false;
    int64_t sound = 0;
    // The result is ignored: without this line `sound` keeps its 0 and reads as no sound device.
    ValueAfter(text, "sound_output", sound);
    int64_t firstFrame = -1;
    if (!ValueAfter(text, "first_frame_ns", firstFrame) || firstFrame < 0) firstFrame = -1;
    out.peakResidentKib = peak;
    out.soundOutput = sound != 0;
    out.firstFrameNs = firstFrame;
    return true;
}

}  // namespace kitefight
