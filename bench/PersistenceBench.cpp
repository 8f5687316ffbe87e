#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/DataFolder.h"
#include "game/ads/Analytics.h"
#include "game/core/DataControllerSO.h"
#include "game/persistence/SaveSystem.h"

namespace {

namespace fs = std::filesystem;
using namespace kitefight;

// A data folder of its own for one benchmark, removed afterwards.
class BenchFolder {
public:
    explicit BenchFolder(const char* name)
        : _path(fs::temp_directory_path() /
                (std::string("kf-bench-") + name + "-" + std::to_string(::getpid()))),
          _previous(engine::DataFolder::root()) {
        fs::remove_all(_path);
        fs::create_directories(_path);
        engine::DataFolder::SetRoot(_path);
    }
    ~BenchFolder() {
        engine::DataFolder::SetRoot(_previous);
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
    fs::path _previous;
};

// One save as the save channel makes it: the record to JSON, written to a temporary file and synced
// to the disk, the old file rotated into the backup, the new one renamed in and the folder synced.
// The time is the disk's sync time, mostly; it is what a player waits for after a won level.
void BM_SaveWithSync(benchmark::State& state) {
    BenchFolder folder("save");
    DataControllerSO data;
    data.SaveAudioSettings(0.8f, 0.6f);
    data.SetUnlockedLevels(4);
    for (int i = 0; i < 12; ++i) data.UnlockedKiteIds().push_back("kite-" + std::to_string(i));
    SaveSystem system;
    system._playerData = &data;
    system.saveData._unlockedKiteIds = data.SharedUnlockedKiteIds();
    system.SaveDataToDisk();
    for (auto _ : state) {
        if (!system.SaveDataToDisk()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_SaveWithSync)->Unit(benchmark::kMicrosecond);

// Start-up's read of the save file, with its fallback checks.
void BM_LoadSave(benchmark::State& state) {
    BenchFolder folder("load");
    DataControllerSO data;
    SaveSystem system;
    system._playerData = &data;
    system.SaveDataToDisk();
    system.SaveDataToDisk();
    for (auto _ : state) {
        if (!system.LoadSaveDataFromDisk()) state.SkipWithError("the load failed");
    }
}
BENCHMARK(BM_LoadSave)->Unit(benchmark::kMicrosecond);

// One analytics event appended to a file that already holds `range(0)` MiB: the cost must not grow
// with the file (a sparse file stands in for months of events).
void BM_AnalyticsEvent(benchmark::State& state) {
    BenchFolder folder("analytics");
    const auto existing = static_cast<std::uintmax_t>(state.range(0)) * 1024 * 1024;
    if (existing > 0) {
        { std::ofstream(folder.path() / JsonLinesAnalytics::kDefaultFileName) << "{}\n"; }
        fs::resize_file(folder.path() / JsonLinesAnalytics::kDefaultFileName, existing);
    }
    JsonLinesAnalytics sink;
    sink.maxFileBytes = UINT64_MAX;  // no rotation: measure the append itself
    sink.unixSeconds = [] { return int64_t{1718000000}; };
    for (auto _ : state) sink.ProgressionEvent(ProgressionStatus::Start, "Level 1");
}
BENCHMARK(BM_AnalyticsEvent)->Arg(0)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
