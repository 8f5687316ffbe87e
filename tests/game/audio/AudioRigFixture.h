/*
 * Builds a world whose registry holds the audio content and whose persistent scene holds an audio
 * manager, then gives derived tests pointers into both. SetUp creates the assets before it looks
 * them up and before the scene loads, because the scene's builder reads the same registry. Tests
 * then use the pool, the channels or their own silent clips, and move time on by ticking the
 * world. The pointers are borrowed from the world and must not be used after it is gone.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundEmitter.h"
#include "game/audio/SoundEmitterPoolSO.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/GameAssets.h"

namespace kitefight::testing {

// The game's own audio set-up (mixer, pool, configurations, channels) with an audio manager in a
// persistent scene, and cues of silent clips of chosen lengths. The clock is advanced by hand.
class AudioRigFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override {
        // The clock and the listener are static, so a value left by an earlier test would carry
        // over into this one.
        engine::Time::Reset();
        engine::AudioListener::SetVolume(1.f);
        engine::AudioListener::SetPause(false);
        auto& reg = world.assets();
        CreateAudioAssets(reg);
        mixer = &reg.Get<engine::AudioMixer>(assets::AudioMixerAsset);
        pool = &reg.Get<SoundEmitterPoolSO>(assets::SoundEmitterPool);
        sfxChannel = &reg.Get<AudioCueEventChannelSO>(assets::SFXChannel);
        musicChannel = &reg.Get<AudioCueEventChannelSO>(assets::MusicChannel);
        musicVolume = &reg.Get<FloatEventChannelSO>(assets::MusicVolumeChannel);
        sfxVolume = &reg.Get<FloatEventChannelSO>(assets::SFXVolumeChannel);
        musicConfig = &reg.Get<AudioConfigurationSO>(assets::MusicConfig);
        sfxConfig = &reg.Get<AudioConfigurationSO>(assets::SfxConfig);
        // The builder runs during the load below, so manager is null until LoadSceneNow has
        // returned.
        world.scenes().Register("PersistentManagers", [this](engine::Scene& scene) {
            manager = &BuildAudioManager(scene.CreateObject("Managers"), world.assets());
        });
        scene = world.scenes().LoadSceneNow("PersistentManagers");
    }

    // The time scale outlives the world, so it is put back to 1 for whichever test comes next.
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    // A cue of silent clips, `seconds` long each.
    AudioCueSO& SilentCue(const std::string& name, std::initializer_list<float> seconds,
                          bool looping = false) {
        auto& cue = world.assets().Create<AudioCueSO>(name);
        cue.looping = looping;
        // Sequential order makes the choice of clip predictable, where a random one would give a
        // test no fixed length to wait for.
        cue.audioClipsGroup.sequenceMode = AudioClipsGroup::SequenceMode::Sequential;
        int i = 0;
        for (float s : seconds) {
            // The index keeps the names apart: SilentCue("Hit", {1.f, 2.f}) makes Hit_clip0 and
            // Hit_clip1.
            auto& clip = world.assets().Create<engine::AudioClip>(name + "_clip" + std::to_string(i++));
            clip.SetSilence(s, 600);
            cue.audioClipsGroup.audioClips.push_back(&clip);
        }
        return cue;
    }

    void Run(double seconds) {
        // Rounds to the nearest whole frame, so 0.55 s is 33 ticks. Without the added 0.5, a
        // quotient that lands just under a whole number would lose a frame in the cast.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }

    // Emitters taken from the pool and not yet given back.
    size_t BusyEmitters() const {
        // Looks two levels below the manager's object, where the pool's root has the emitters as
        // its children. Being active marks an emitter as taken, since the pool switches a returned
        // one off.
        size_t busy = 0;
        for (const auto& child : manager->transform().gameObject().children())
            for (const auto& member : child->children())
                if (member->activeSelf()) ++busy;
        return busy;
    }

    // Members are destroyed in reverse order, so the log sink, the tweens and the audio system go
    // before the world does.
    engine::World world;
    engine::AudioSystem audio;
    engine::TweenService tweens;
    engine::CaptureSink log;
    engine::Scene* scene = nullptr;
    AudioManager* manager = nullptr;
    engine::AudioMixer* mixer = nullptr;
    SoundEmitterPoolSO* pool = nullptr;
    AudioCueEventChannelSO* sfxChannel = nullptr;
    AudioCueEventChannelSO* musicChannel = nullptr;
    FloatEventChannelSO* musicVolume = nullptr;
    FloatEventChannelSO* sfxVolume = nullptr;
    AudioConfigurationSO* musicConfig = nullptr;
    AudioConfigurationSO* sfxConfig = nullptr;
};

}  // namespace kitefight::testing
