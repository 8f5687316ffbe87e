// Launch to the first frame, measured as a whole process: the real game binary is started, runs one
// frame and exits. Each figure is set against `kitefight --version` run in the same iterations (the
// cost of starting the process and loading its libraries), and reports the child's peak resident
// memory. The windowed cases need a display (run under xvfb-run where there is none); "warm" starts
// with the picture cache of an earlier run in the data folder, "cold" with none. "To menu" runs on
// past the first frame until the content is made and the main menu is up with its music asked for.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Child {
    bool ok = false;
    double seconds = 0.0;
    double peakMiB = 0.0;
};

// Runs the game with `args`, its output thrown away, and waits for it.
Child Run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = KF_GAME_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    Child child;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return child;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return child;
    child.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    child.peakMiB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    child.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return child;
}

// A data folder of the benchmark's own, removed when it ends.
class BenchFolder {
public:
    BenchFolder()
        : _path(fs::temp_directory_path() / ("kitefight-launch-bench-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
        fs::create_directories(_path, ignored);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    std::string path() const { return _path.string(); }
    void ForgetPictures() const {
        std::error_code ignored;
        fs::remove_all(_path / "cache", ignored);
    }

private:
    fs::path _path;
};

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

enum class Launch { Headless, WindowedWarm, WindowedCold, HeadlessToMenu };

void LaunchToFirstFrame(benchmark::State& state, Launch launch) {
    if ((launch == Launch::WindowedWarm || launch == Launch::WindowedCold) && !HasDisplay()) {
        state.SkipWithError("no display (DISPLAY and WAYLAND_DISPLAY are unset): run under xvfb-run");
        return;
    }
    BenchFolder folder;
    std::vector<std::string> args;
    if (launch == Launch::Headless || launch == Launch::HeadlessToMenu) args.push_back("--headless");
    if (launch == Launch::HeadlessToMenu)
        // Ten simulated seconds: the content is made, the menu is up and its music requested.
        args.insert(args.end(), {"--scene", "MainMenu", "--frames", "600", "--data-dir", folder.path()});
    else
        args.insert(args.end(), {"--frames", "1", "--data-dir", folder.path()});
    // One run ahead fills the cache for the warm case and the page cache for all.
    if (!Run(args).ok) {
        state.SkipWithError("the game did not run one frame and exit");
        return;
    }
    double gameSeconds = 0.0;
    double versionSeconds = 0.0;
    double peak = 0.0;
    double versionPeak = 0.0;
    for (auto _ : state) {
        if (launch == Launch::WindowedCold) folder.ForgetPictures();
        const Child version = Run({"--version"});
        const Child game = Run(args);
        if (!version.ok || !game.ok) {
            state.SkipWithError("a launch failed");
            return;
        }
        state.SetIterationTime(game.seconds);
        gameSeconds += game.seconds;
        versionSeconds += version.seconds;
        peak = std::max(peak, game.peakMiB);
        versionPeak = std::max(versionPeak, version.peakMiB);
    }
    const double n = double(state.iterations());
    state.counters["version_ms"] = versionSeconds / n * 1e3;
    state.counters["x_version"] = versionSeconds > 0.0 ? gameSeconds / versionSeconds : 0.0;
    state.counters["peak_MiB"] = peak;
    state.counters["version_peak_MiB"] = versionPeak;
}

void BM_LaunchHeadless(benchmark::State& state) { LaunchToFirstFrame(state, Launch::Headless); }
void BM_LaunchWindowedWarm(benchmark::State& state) { LaunchToFirstFrame(state, Launch::WindowedWarm); }
void BM_LaunchWindowedCold(benchmark::State& state) { LaunchToFirstFrame(state, Launch::WindowedCold); }
void BM_LaunchHeadlessToMenu(benchmark::State& state) { LaunchToFirstFrame(state, Launch::HeadlessToMenu); }

BENCHMARK(BM_LaunchHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchWindowedWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchWindowedCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchHeadlessToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
