/*
 * Looks for leaks over a long run by comparing counts and memory with earlier ones.
 * SoakCounts::Measure walks the loaded scenes and the assets, and AtSettledScreen checks such
 * counts against the first ones given under the same key. AfterLevel keeps two memory samples,
 * from which MemoryFailure and MemorySummary draw their verdict and text. The counts are compared
 * exactly, so a screen must have come to rest before it is measured.
 */
#include "app/SoakCheck.h"

#include <fmt/format.h>

#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/tween/TweenService.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/SoundEmitter.h"
#include "game/audio/SoundEmitterPoolSO.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/IntEventChannelSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/SendPurchasableItemChannelSO.h"
#include "game/core/StringEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

namespace {

// An object with two children, one of which has a child of its own, counts as 4, whether they are
// active or not.
int64_t CountObjects(const engine::GameObject& object) {
    int64_t n = 1;
    for (const auto& child : object.children()) n += CountObjects(*child);
    return n;
}

// A channel type without a case here adds 0, so listeners piling up on it would go unnoticed; a
// new type needs its own case.
int64_t ListenersOf(const engine::Asset& asset) {
    if (auto* c = dynamic_cast<const VoidEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const BoolEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const IntEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const FloatEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const StringEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const FadeEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const SendPurchasableItemChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnEventRaised.size());
    if (auto* c = dynamic_cast<const LoadEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnLoadingRequested.size());
    if (auto* c = dynamic_cast<const AudioCueEventChannelSO*>(&asset))
        return static_cast<int64_t>(c->OnAudioCuePlayRequested.size() + c->OnAudioCueStopRequested.size() +
                                    c->OnAudioCueFinishRequested.size());
    return 0;
}

std::string Megabytes(int64_t bytes) {
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1 << 20));
}

}  // namespace

SoakCounts SoakCounts::Measure(engine::World& world) {
    SoakCounts counts;
    std::vector<SoundEmitter*> emitters;
    for (const auto& scene : world.scenes().loadedScenes())
        for (const auto& root : scene->roots()) {
            counts.objects += CountObjects(*root);
            root->GetComponentsInChildren<SoundEmitter>(emitters, true);
        }
    // An emitter is either back in its pool or still sounding; one that is neither was lost. Counting
    // both keeps a sound that happens to be playing (music, a click) from looking like a leak.
    for (const SoundEmitter* emitter : emitters)
        if (emitter->IsPlaying()) ++counts.emitters;
    if (engine::TweenService::HasCurrent()) counts.tweens = engine::TweenService::Current().ActiveCount();
    counts.routines = static_cast<int64_t>(world.routines().runningCount());
    for (const engine::Asset* asset : world.assets().All<engine::Asset>()) {
        counts.listeners += ListenersOf(*asset);
        // With ten emitters, three playing and seven in the pool, the sum is 10, and it stays 10
        // when another starts. One that is neither makes it 9.
        if (auto* pool = dynamic_cast<const SoundEmitterPoolSO*>(asset))
            counts.emitters += static_cast<int64_t>(pool->Available.size());
    }
    return counts;
}

std::vector<std::string> SoakCheck::AtSettledScreen(const std::string& key, const SoakCounts& counts) {
    ++_checks;
    std::vector<std::string> failures;
    // emplace leaves an existing entry alone, so the baseline stays that of the first visit and a
    // slow creep adds up instead of being forgiven each time.
    const auto [it, first] = _baselines.emplace(key, counts);
    if (first) return failures;
    const SoakCounts& base = it->second;
    const struct {
        const char* what;
        int64_t now;
        int64_t baseline;
    } rows[] = {
        {"scene objects", counts.objects, base.objects},
        {"tweens", counts.tweens, base.tweens},
        {"routines", counts.routines, base.routines},
        {"channel listeners", counts.listeners, base.listeners},
        {"pooled emitters", counts.emitters, base.emitters},
    };
    // A fall is reported as well as a rise. With 121 objects on "menu" after 120, the line reads
    // "menu: scene objects 121, 120 the first time".
    for (const auto& row : rows)
        if (row.now != row.baseline)
            failures.push_back(
                fmt::format("{}: {} {}, {} the first time", key, row.what, row.now, row.baseline));
    return failures;
}

void SoakCheck::AfterLevel(int level, int64_t residentBytes) {
    // The first sample is level 1 until level kFromLevel replaces it: by then every screen has been
    // seen and the allocator's pools have grown to their working size.
    if (!_first || level == kFromLevel) _first = Sample{level, residentBytes};
    // At kFromLevel both samples are the same, so from there on growth starts again at zero.
    _last = Sample{level, residentBytes};
}

std::optional<std::string> SoakCheck::MemoryFailure() const {
    if (!_first || !_last) return std::nullopt;
    const int64_t growth = _last->bytes - _first->bytes;
    // Exactly the allowed growth passes, and so does shrinking, which makes the difference
    // negative.
    if (growth <= kMaxGrowthBytes) return std::nullopt;
    return fmt::format("resident memory grew by {} from level {} to level {} (at most {})", Megabytes(growth),
                       _first->level, _last->level, Megabytes(kMaxGrowthBytes));
}

std::string SoakCheck::MemorySummary() const {
    if (!_first || !_last) return "resident memory: not measured";
    return fmt::format("resident memory {} at level {}, {} at level {}", Megabytes(_first->bytes),
                       _first->level, Megabytes(_last->bytes), _last->level);
}

// On Linux the page count is multiplied by the page size: 25,600 pages of 4,096 bytes are
// 104,857,600 bytes, which Megabytes prints as 100.0 MB. If the file can't be opened or read, the
// peak is used instead; 0 means that nothing could be measured.
int64_t ResidentBytes() {
#if defined(__linux__)
    // The second field is the resident set, in pages.
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long long size = 0;
        long long resident = 0;
        const int read = std::fscanf(f, "%lld %lld", &size, &resident);
        std::fclose(f);
        if (read == 2) return static_cast<int64_t>(resident) * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
    }
#endif
#if defined(__unix__) || defined(__APPLE__)
    // Elsewhere only the peak is known; it still grows when memory creeps.
    rusage usage{};
    // ru_maxrss is in bytes on macOS but in kilobytes on Linux and the BSDs, hence the factor of
    // 1024 in the second branch.
    if (getrusage(RUSAGE_SELF, &usage) == 0) {
#if defined(__APPLE__)
        return static_cast<int64_t>(usage.ru_maxrss);
#else
        return static_cast<int64_t>(usage.ru_maxrss) * 1024;
#endif
    }
#endif
    return 0;
}

}  // namespace kitefight
