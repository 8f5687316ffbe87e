#include "bench/LaunchRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "app/RunReport.h"

extern char** environ;

namespace kitefight::bench {

LaunchResult RunGame(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& reportFile) {
    std::vector<std::string> all{binary};
    all.insert(all.end(), args.begin(), args.end());
    all.insert(all.end(), {"--run-report", reportFile});
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::remove(reportFile.c_str());

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    LaunchResult result;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return result;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return result;
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    RunReport report;
    if (RunReport::Read(reportFile, report) && report.peakResidentKib >= 0) {
        result.peakMiB = double(report.peakResidentKib) / 1024.0;
        result.soundOutput = report.soundOutput;
    }
    std::remove(reportFile.c_str());
    return result;
}

}  // namespace kitefight::bench
