#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/AllocCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/openal/OpenAlOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioManager.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/sounds/Sounds.h"
#include "game/core/GameAssets.h"

namespace {

using namespace engine;

// One frame of the game's audio manager with `range(0)` looping effects beside the music, on the
// headless audio model (range(1) = 0) or on OpenAL's loopback device (range(1) = 1). Once the
// pool is warm and the sounds are started, a frame must not touch the heap.
void BM_AudioManagerFrame(benchmark::State& state) {
    const int effects = static_cast<int>(state.range(0));
    const bool openal = state.range(1) != 0;
    Time::Reset();
    World world;
    TweenService tweens;
    AudioSystem audio;
    std::unique_ptr<openal::OpenAlOutput> output;
    if (openal) {
        std::string error;
        output = openal::OpenAlOutput::OpenLoopback(48000, error);
        if (!output) {
            state.SkipWithError(error.c_str());
            return;
        }
        audio.SetOutput(output.get());
    }
    auto& reg = world.assets();
    kitefight::CreateSounds(reg);
    world.scenes().Register("PersistentManagers", [&reg](Scene& scene) {
        kitefight::BuildAudioManager(scene.CreateObject("Managers"), reg);
    });
    world.scenes().LoadSceneNow("PersistentManagers");

    // Looping effects, so they sound however many frames the benchmark runs.
    auto& clip = reg.Create<AudioClip>("HumEffect");
    clip.SetSilence(2.f, 8000);
    auto& cue = reg.Create<kitefight::AudioCueSO>("HumEffectCue");
    cue.looping = true;
    cue.audioClipsGroup.audioClips.push_back(&clip);
    auto& sfx = reg.Get<kitefight::AudioCueEventChannelSO>(kitefight::assets::SFXChannel);
    auto& music = reg.Get<kitefight::AudioCueEventChannelSO>(kitefight::assets::MusicChannel);
    auto* sfxConfig = &reg.Get<kitefight::AudioConfigurationSO>(kitefight::assets::SfxConfig);
    auto* musicConfig = &reg.Get<kitefight::AudioConfigurationSO>(kitefight::assets::MusicConfig);
    music.RaisePlayEvent(&reg.Get<kitefight::AudioCueSO>(kitefight::assets::GameplayMusic), musicConfig);
    for (int i = 0; i < effects; ++i) sfx.RaisePlayEvent(&cue, sfxConfig);
    // Past the music's fade-in, so the frames measured are steady ones. OpenAL makes the music's
    // samples on a worker and uploads them on the frame after: that frame is not a steady one.
    for (int i = 0; i < 90; ++i) world.Tick(1.0 / 60.0);
    const auto& tracks =
        reg.Get<kitefight::AudioCueSO>(kitefight::assets::GameplayMusic).audioClipsGroup.audioClips;
    for (const AudioClip* track : tracks)
        if (const std::shared_ptr<AudioSampleJob> job = track->pendingJob(); job && openal)
            while (!job->done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    world.Tick(1.0 / 60.0);

    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) world.Tick(1.0 / 60.0);
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(allocationsBefore);
    state.counters["sounding"] = static_cast<double>(audio.soundingCount());
    world.scenes().UnloadAll();
    audio.SetOutput(nullptr);
}
BENCHMARK(BM_AudioManagerFrame)->ArgNames({"effects", "openal"})->ArgsProduct({{10, 50}, {0, 1}});

// One stretch of the menu music as the OpenAL output refills a buffer of its stream while the track
// plays (16384 frames, about a third of a second): the work a frame takes on when it refills.
void BM_MusicStreamStretch(benchmark::State& state) {
    AssetRegistry reg;
    AudioClip* clip = kitefight::Sounds::Music(reg, "Music", kitefight::Sounds::Track::MenuTheme);
    const std::shared_ptr<const AudioStream> stream = clip->stream();
    std::vector<float> stretch(16384);
    int64_t from = 0;
    for (auto _ : state) {
        stream->Read(from, stretch);
        benchmark::DoNotOptimize(stretch.data());
        from += static_cast<int64_t>(stretch.size());
        if (from + static_cast<int64_t>(stretch.size()) > clip->samples()) from = 0;
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(stretch.size()));
}
BENCHMARK(BM_MusicStreamStretch)->Unit(benchmark::kMicrosecond);

// A frame of the menu music playing on OpenAL's loopback device, mixed as a real device would mix
// it, so the stream's buffers are refilled as they are played (one in about 22 frames). Between
// frames (outside the timing) the output's worker has a millisecond, as it has a whole frame in a
// game, to read the next stretch ahead. A frame must not touch the heap, refills included.
void BM_StreamedMusicFrame(benchmark::State& state) {
    constexpr int kRate = 44100;
    constexpr int kFrameSamples = kRate / 60;
    Time::Reset();
    World world;
    AudioSystem audio;
    std::string error;
    std::unique_ptr<openal::OpenAlOutput> output = openal::OpenAlOutput::OpenLoopback(kRate, error);
    if (!output) {
        state.SkipWithError(error.c_str());
        return;
    }
    audio.SetOutput(output.get());
    AudioClip* music = kitefight::Sounds::Music(world.assets(), "Music", kitefight::Sounds::Track::MenuTheme);
    music->stream();  // prepared, as the worker does on the first play
    world.scenes().Register("Music", [music](Scene& scene) {
        auto& source = scene.CreateObject("Jukebox").AddComponent<AudioSource>();
        source.clip = music;
        source.loop = true;
    });
    world.scenes().LoadSceneNow("Music");
    std::vector<float> mixed(static_cast<size_t>(kFrameSamples) * 2);
    for (int i = 0; i < 60; ++i) {
        world.Tick(1.0 / 60.0);
        output->Render(mixed.data(), kFrameSamples);
    }
    const uint64_t allocationsBefore = kf_bench::AllocationCount();
    for (auto _ : state) {
        world.Tick(1.0 / 60.0);
        output->Render(mixed.data(), kFrameSamples);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        state.ResumeTiming();
    }
    state.counters["allocs/frame"] = kf_bench::AllocationsSince(allocationsBefore);
    world.scenes().UnloadAll();
    audio.SetOutput(nullptr);
}
BENCHMARK(BM_StreamedMusicFrame)->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace
