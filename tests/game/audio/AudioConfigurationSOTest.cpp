/*
 * Checks the audio settings asset: the numbers behind its priority levels, and that ApplyTo writes
 * its settings onto an audio source. The priority test needs just the asset, while the ApplyTo
 * tests use a real source on an object in an otherwise empty scene. One of them applies untouched
 * defaults and the other applies changed values, so together they show that the source follows the
 * asset in both cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/audio/AudioConfigurationSO.h"

namespace kitefight {
namespace {

using Priority = AudioConfigurationSO::PriorityLevel;

TEST(AudioConfigurationSOTest, PriorityLevelsHaveTheirNumbers) {
    struct Case {
        Priority level;
        int value;
    };
    // The config is shared by the whole loop, so each SetPriority must replace the value left by
    // the case before it.
    AudioConfigurationSO config;
    EXPECT_EQ(config.Priority(), 128) << "Standard by default";
    for (const Case& c : std::vector<Case>{{Priority::Highest, 0},
                                           {Priority::High, 64},
                                           {Priority::Standard, 128},
                                           {Priority::Low, 194},
                                           {Priority::VeryLow, 256}}) {
        config.SetPriority(c.value);
        EXPECT_EQ(config.Priority(), c.value);
        // The enumerator is compared with the number as well, because SetPriority takes a plain
        // int and would not notice a renumbered level.
        EXPECT_EQ(static_cast<int>(c.level), c.value);
    }
}

class ApplyToTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene needs no content of its own, so its builder does nothing; the emitter is added
        // by hand after loading.
        world.scenes().Register("Audio", [](engine::Scene&) {});
        engine::Scene* scene = world.scenes().LoadSceneNow("Audio");
        source = &scene->CreateObject("Emitter").AddComponent<engine::AudioSource>();
    }
    engine::World world;
    // Points at a component on a scene object, so it is usable while that scene stays loaded in
    // the world.
    engine::AudioSource* source = nullptr;
};

TEST_F(ApplyToTest, DefaultsReachTheSource) {
    AudioConfigurationSO config;
    // These two start away from the expected 1 and 0.1, so the checks below pass only if ApplyTo
    // overwrites them.
    source->spatialBlend = 0.f;
    source->minDistance = 7.f;
    config.ApplyTo(*source);
    EXPECT_EQ(source->outputAudioMixerGroup, nullptr);
    EXPECT_EQ(source->priority, 128);
    EXPECT_EQ(source->volume, 1.f);
    EXPECT_EQ(source->pitch, 1.f);
    EXPECT_EQ(source->panStereo, 0.f);
    EXPECT_EQ(source->reverbZoneMix, 1.f);
    EXPECT_EQ(source->spatialBlend, 1.f);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Logarithmic);
    EXPECT_EQ(source->minDistance, 0.1f);
    EXPECT_EQ(source->maxDistance, 50.f);
    EXPECT_EQ(source->spread, 0.f);
    EXPECT_EQ(source->dopplerLevel, 1.f);
}

// The numeric values and the rolloff mode differ from the defaults checked above, so a setting
// that ApplyTo skipped would show up here.
TEST_F(ApplyToTest, EverySettingIsCopied) {
    engine::AudioMixer mixer;
    AudioConfigurationSO config;
    config.OutputAudioMixerGroup = &mixer.AddGroup("SFX");
    config.SetPriority(static_cast<int>(Priority::Low));
    config.Mute = true;
    config.Volume = 0.3f;
    config.Pitch = 1.5f;
    config.PanStereo = -0.5f;
    config.ReverbZoneMix = 0.2f;
    config.SpatialBlend = 0.f;
    config.RolloffMode = engine::AudioRolloffMode::Linear;
    config.MinDistance = 2.f;
    config.MaxDistance = 20.f;
    config.Spread = 90;
    config.DopplerLevel = 0.5f;
    config.BypassEffects = config.BypassListenerEffects = config.BypassReverbZones = true;
    config.IgnoreListenerVolume = config.IgnoreListenerPause = true;
    config.ApplyTo(*source);
    EXPECT_EQ(source->outputAudioMixerGroup, config.OutputAudioMixerGroup);
    EXPECT_EQ(source->priority, 194);
    EXPECT_TRUE(source->mute);
    // Exact float comparison works because the value is copied without arithmetic.
    EXPECT_EQ(source->volume, 0.3f);
    EXPECT_EQ(source->pitch, 1.5f);
    EXPECT_EQ(source->panStereo, -0.5f);
    EXPECT_EQ(source->reverbZoneMix, 0.2f);
    EXPECT_EQ(source->spatialBlend, 0.f);
    EXPECT_EQ(source->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_EQ(source->minDistance, 2.f);
    EXPECT_EQ(source->maxDistance, 20.f);
    // The setting was given as the whole number 90 and arrives on the source as a float.
    EXPECT_EQ(source->spread, 90.f);
    EXPECT_EQ(source->dopplerLevel, 0.5f);
    EXPECT_TRUE(source->bypassEffects && source->bypassListenerEffects && source->bypassReverbZones);
    EXPECT_TRUE(source->ignoreListenerVolume && source->ignoreListenerPause);
}

}  // namespace
}  // namespace kitefight
