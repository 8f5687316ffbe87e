// Launch to the first frame: the real game binary is started, runs one frame and exits. The time is
// from the spawn to the end of the game's first frame (after it is presented, in a window), which the
// game writes in its run report on the same system-wide clock; the process's ending after it (the GL
// driver's unloading, the address space's teardown) is not part of the launch and is kept apart as the
// whole process's time, `to_exit_ms`. Each figure is set against `kitefight --version` run in the same
// iterations, as a whole process (the cost of starting a process and loading its libraries):
// `x_version` is the first frame's time over that. Peak resident memory is the one the game reports for
// itself (bench/LaunchRun.h says why not the parent's view). The windowed cases need a display (run
// under xvfb-run where there is none); "warm" starts with the picture cache of an earlier run in the
// data folder, "cold" with none. "To menu" runs on past the first frame until the content is made and
// the main menu is up with its music asked for, and its time is the whole run's; its `sound` counter
// says whether the game had a sound device (1) or ran silent (0), so whether the music was made and
// played.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/LaunchRun.h"

namespace {

namespace fs = std::filesystem;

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
    std::string report() const { return (_path / "run-report.txt").string(); }
    void ForgetPictures() const {
        std::error_code ignored;
        fs::remove_all(_path / "data" / "cache", ignored);
    }

private:
    fs::path _path;
};

bool HasDisplay() { return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr; }

enum class Launch { Headless, WindowedWarm, WindowedCold, HeadlessToMenu, WindowedToMenu };

bool Windowed(Launch launch) {
    return launch == Launch::WindowedWarm || launch == Launch::WindowedCold ||
           launch == Launch::WindowedToMenu;
}

kitefight::bench::LaunchResult Run(const BenchFolder& folder, const std::vector<std::string>& args) {
    return kitefight::bench::RunGame(KF_GAME_BINARY, args, folder.report());
}

void LaunchToFirstFrame(benchmark::State& state, Launch launch) {
    if (Windowed(launch) && !HasDisplay()) {
        state.SkipWithError("no display (DISPLAY and WAYLAND_DISPLAY are unset): run under xvfb-run");
        return;
    }
    BenchFolder folder;
    const std::string data = (fs::path(folder.path()) / "data").string();
    const bool toMenu = launch == Launch::HeadlessToMenu || launch == Launch::WindowedToMenu;
    std::vector<std::string> args;
    if (!Windowed(launch)) args.push_back("--headless");
    if (toMenu)
        // Ten seconds (simulated headless, real in a window): the content is made, the menu is up and
        // its music requested.
        args.insert(args.end(), {"--scene", "MainMenu", "--frames", "600", "--data-dir", data});
    else
        args.insert(args.end(), {"--frames", "1", "--data-dir", data});
    // One run ahead fills the cache for the warm case and the page cache for all.
    if (!Run(folder, args).ok) {
        state.SkipWithError("the game did not run one frame and exit");
        return;
    }
    double firstFrameSeconds = 0.0;
    double exitSeconds = 0.0;
    double versionSeconds = 0.0;
    double peak = 0.0;
    double versionPeak = 0.0;
    bool sound = false;
    for (auto _ : state) {
        if (launch == Launch::WindowedCold) folder.ForgetPictures();
        const kitefight::bench::LaunchResult version = Run(folder, {"--version"});
        const kitefight::bench::LaunchResult game = Run(folder, args);
        if (!version.ok || !game.ok) {
            state.SkipWithError("a launch failed");
            return;
        }
        if (game.toFirstFrameSeconds < 0.0) {
            state.SkipWithError("the game's run report gave no time for its first frame");
            return;
        }
        state.SetIterationTime(toMenu ? game.toExitSeconds : game.toFirstFrameSeconds);
        firstFrameSeconds += game.toFirstFrameSeconds;
        exitSeconds += game.toExitSeconds;
        versionSeconds += version.toExitSeconds;
        peak = std::max(peak, game.peakMiB);
        versionPeak = std::max(versionPeak, version.peakMiB);
        sound = sound || game.soundOutput;
    }
    const double n = double(state.iterations());
    state.counters["first_frame_ms"] = firstFrameSeconds / n * 1e3;
    state.counters["to_exit_ms"] = exitSeconds / n * 1e3;
    state.counters["version_ms"] = versionSeconds / n * 1e3;
    state.counters["x_version"] = versionSeconds > 0.0 ? firstFrameSeconds / versionSeconds : 0.0;
    state.counters["peak_MiB"] = peak;
    state.counters["version_peak_MiB"] = versionPeak;
    if (Windowed(launch)) state.counters["sound"] = sound ? 1.0 : 0.0;
}

void BM_LaunchHeadless(benchmark::State& state) { LaunchToFirstFrame(state, Launch::Headless); }
void BM_LaunchWindowedWarm(benchmark::State& state) { LaunchToFirstFrame(state, Launch::WindowedWarm); }
void BM_LaunchWindowedCold(benchmark::State& state) { LaunchToFirstFrame(state, Launch::WindowedCold); }
void BM_LaunchHeadlessToMenu(benchmark::State& state) { LaunchToFirstFrame(state, Launch::HeadlessToMenu); }
void BM_LaunchWindowedToMenu(benchmark::State& state) { LaunchToFirstFrame(state, Launch::WindowedToMenu); }

BENCHMARK(BM_LaunchHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchWindowedWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchWindowedCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LaunchHeadlessToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// Ten real seconds a run: three runs say what its peak is.
BENCHMARK(BM_LaunchWindowedToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
