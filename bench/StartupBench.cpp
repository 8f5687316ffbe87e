#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlWindow.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game's own executable, started as a player starts it, from process start until it has drawn
// the start-up scene's first frame and gone again (`--frames 1`): the figure includes the exit, so
// the first frame itself comes a little sooner. Each run has a data folder of its own.
struct Launch {
    bool ok = false;
    double seconds = 0.0;
    std::string output;
};

Launch LaunchOnce(const std::vector<std::string>& extra, const fs::path& folder) {
    const fs::path outputFile = folder / "output.txt";
    std::vector<std::string> all{KF_GAME_BINARY, "--frames", "1", "--data-dir", (folder / "data").string()};
    all.insert(all.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    Launch launch;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, KF_GAME_BINARY, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        launch.output = std::string("can't start the game: ") + std::strerror(spawned);
        return launch;
    }
    int status = 0;
    const bool waited = ::waitpid(pid, &status, 0) == pid;
    launch.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream file(outputFile);
    std::stringstream text;
    text << file.rdbuf();
    launch.output = text.str();
    launch.ok = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return launch;
}

void MeasureLaunches(benchmark::State& state, const std::vector<std::string>& extra) {
    const fs::path folder =
        fs::temp_directory_path() / ("kitefight-bench-start-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    Launch last;
    for (auto _ : state) {
        last = LaunchOnce(extra, folder);
        if (!last.ok) {
            state.SkipWithError(("the game did not run: " + last.output).c_str());
            break;
        }
        state.SetIterationTime(last.seconds);
    }
    // The window names its renderer in the log: "Window open (opengl renderer)."
    const size_t at = last.output.find("Window open (");
    if (at != std::string::npos)
        state.SetLabel(last.output.substr(at + 13, last.output.find(')', at) - at - 13));
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

// Target: under 20 ms.
void BM_StartToFirstFrame_Headless(benchmark::State& state) { MeasureLaunches(state, {"--headless"}); }
BENCHMARK(BM_StartToFirstFrame_Headless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Target: under 150 ms on the accelerated renderer.
void BM_StartToFirstFrame_Accelerated_Window(benchmark::State& state) {
    if (!engine::sdl::HasDisplay()) {
        state.SkipWithError("no display (DISPLAY and WAYLAND_DISPLAY are unset)");
        return;
    }
    MeasureLaunches(state, {});
}
BENCHMARK(BM_StartToFirstFrame_Accelerated_Window)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
