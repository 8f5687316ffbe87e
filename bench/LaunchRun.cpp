/*
 * Measures one run of a program from outside and inside at once: the parent times the child from
 * spawn to exit and checks its status, while the child's report file supplies memory, sound and
 * first-frame time. The report is read only after the child has been reaped, when it can no longer
 * be writing it. A failed spawn or wait returns the result's defaults.
 */
#include "bench/LaunchRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "app/RunReport.h"

extern char** environ;

namespace kitefight::bench {

double SecondsToFirstFrame(int64_t spawnNs, int64_t firstFrameNs) {
    if (firstFrameNs < 0 || firstFrameNs <= spawnNs) return -1.0;
    // A spawn at 2,000,000,000 and a first frame at 2,250,000,000 give 0.25.
    return double(firstFrameNs - spawnNs) * 1e-9;
}

LaunchResult RunGame(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& reportFile) {
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--run-report", reportFile});
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, so that list must be complete first: growing it
    // later could move them.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A report left by an earlier run would otherwise be read as this one's if the child wrote
    // none.
    std::remove(reportFile.c_str());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    LaunchResult result;
    // The game reads the same clock for its first frame (RunReport::MonotonicNs).
    const int64_t spawnNs = RunReport::MonotonicNs();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return result;
    result.toExitSeconds = double(RunReport::MonotonicNs() - spawnNs) * 1e-9;
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    RunReport report;
    if (RunReport::Read(reportFile, report)) {
        if (report.peakResidentKib >= 0) result.peakMiB = double(report.peakResidentKib) / 1024.0;
        result.soundOutput = report.soundOutput;
        result.toFirstFrameSeconds = SecondsToFirstFrame(spawnNs, report.firstFrameNs);
    }
    std::remove(reportFile.c_str());
    return result;
}

}  // namespace kitefight::bench
