#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Asset.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"

namespace kitefight {
namespace {

class AudioContentTest : public ::testing::Test {
protected:
    void SetUp() override { CreateAudioAssets(reg); }
    engine::AssetRegistry reg;
};

struct MusicCase {
    const char* name;
    const char* cue;
};

class AudioContentMusicTest : public AudioContentTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(AudioContentMusicTest, IsASeamlessLoopOfHalfAMinuteAtLeast) {
    const AudioCueSO& cue = reg.Get<AudioCueSO>(GetParam().cue);
    ASSERT_EQ(cue.audioClipsGroup.audioClips.size(), 1u);
    const engine::AudioClip& clip = *cue.audioClipsGroup.audioClips.front();
    EXPECT_GE(clip.length(), 30.f);
    const auto& s = clip.floatData();
    ASSERT_FALSE(s.empty());
    float peak = 0.f;
    double energy = 0.0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
        energy += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 0.95f) << "no clipping";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.03) << "audible";
    // The last sample leads into the first as any two neighbours do.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tracks, AudioContentMusicTest,
                         ::testing::Values(MusicCase{"MenuTheme", assets::MenuThemeMusic},
                                           MusicCase{"Gameplay", assets::GameplayMusic},
                                           MusicCase{"SummerBreeze", assets::SummerBreezeMusic},
                                           MusicCase{"KiteFestival", assets::KiteFestivalMusic}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioContentTest, EffectsEndByThemselvesAndBothConfigurationsReachTheirGroups) {
    for (const char* name :
         {assets::ClickSFX, assets::DuringPeechaSFX, assets::PeechaWonSFX, assets::PeechaLostSFX}) {
        const AudioCueSO& cue = reg.Get<AudioCueSO>(name);
        EXPECT_FALSE(cue.looping) << name;
        EXPECT_LT(cue.audioClipsGroup.audioClips.front()->length(), 8.f) << name;
    }
    EXPECT_GE(reg.Get<AudioCueSO>(assets::DuringPeechaSFX).audioClipsGroup.audioClips.front()->length(), 2.f)
        << "the fight sound lasts a few seconds";
    const auto& mixer = reg.Get<engine::AudioMixer>(assets::AudioMixerAsset);
    EXPECT_EQ(reg.Get<AudioConfigurationSO>(assets::MusicConfig).OutputAudioMixerGroup,
              mixer.FindGroup("Music"));
    EXPECT_EQ(reg.Get<AudioConfigurationSO>(assets::SfxConfig).OutputAudioMixerGroup, mixer.FindGroup("SFX"));
    for (const char* parameter : {"MasterVolume", "MusicVolume", "SFXVolume"})
        EXPECT_TRUE(mixer.HasParameter(parameter)) << parameter;
}

}  // namespace
}  // namespace kitefight
