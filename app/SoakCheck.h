#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class World;
}

namespace kitefight {

// What a long run must not pile up: counted once a scene change has settled.
struct SoakCounts {
    int64_t objects = 0;    // scene objects in every loaded scene
    int64_t tweens = 0;     // live tweens
    int64_t routines = 0;   // running timed routines
    int64_t listeners = 0;  // entries on every event channel of the asset registry
    int64_t emitters = 0;   // sound emitters waiting in the pools or still sounding

    // The counts of the running game.
    static SoakCounts Measure(engine::World& world);
};

// The rules of the soak run. Each settled screen (a key naming its scenes and whatever changes how
// many objects it holds, such as the level) must come back with the counts it had the first time;
// resident memory may grow by at most kMaxGrowthBytes between level kFromLevel and the last level
// (between the first and the last level in a shorter run).
class SoakCheck {
public:
    static constexpr int64_t kMaxGrowthBytes = 1 << 20;
    static constexpr int kFromLevel = 100;

    // Compares with the screen's first counts (which this call records when it is the first); returns
    // one line per count that differs, empty when none does.
    std::vector<std::string> AtSettledScreen(const std::string& key, const SoakCounts& counts);
    // Resident memory after `level` levels (1-based) have been played.
    void AfterLevel(int level, int64_t residentBytes);
    // After the last level: the memory verdict, or nullopt when no level was measured.
    std::optional<std::string> MemoryFailure() const;
    std::string MemorySummary() const;

    size_t screensChecked() const { return _checks; }

private:
    struct Sample {
        int level = 0;
        int64_t bytes = 0;
    };
    std::map<std::string, SoakCounts> _baselines;
    std::optional<Sample> _first;  // level 1, or level kFromLevel once reached
    std::optional<Sample> _last;
    size_t _checks = 0;
};

// This process's resident memory in bytes, or 0 where it cannot be read.
int64_t ResidentBytes();

}  // namespace kitefight
