/*
 * Holds the game's synthesised sounds to stored figures: length, loudness, single samples and, for
 * music, a hash over the whole track. Each test fills its own registry through CreateSounds, which
 * leaves the clips unsynthesised but with a known length. The order inside a test matters for that
 * reason: pending state and claimed length are read first, and only then are the samples copied
 * out and measured. The last test looks at how cues, configurations and mixer fit together instead
 * of at samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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
    // A new registry for each test means that no clip was already synthesised by an earlier one,
    // which would fail the pending checks.
    void SetUp() override { CreateSounds(reg); }
    engine::AssetRegistry reg;
};

struct MusicCase {
    // Becomes part of the test's name, so it has to be unique and made of characters GoogleTest
    // accepts there.
    const char* name;
    const char* cue;
    uint64_t fingerprint;  // of its 16-bit samples, as the track has always sounded
};

// FNV-1a over the samples' bytes: any changed sample changes it.
uint64_t Fingerprint(const std::vector<int16_t>& samples) {
    uint64_t hash = 1469598103934665603ull;
    for (int16_t v : samples)
        for (int shift : {0, 8}) {
            // Takes the low byte first by shifting, so the hash does not depend on the machine's
            // byte order. The sample -2 is 0xFFFE and goes in as 0xFE, then 0xFF.
            hash ^= (static_cast<uint16_t>(v) >> shift) & 0xffu;
            // The product wraps modulo 2 to the 64th, which is well defined for an unsigned type.
            hash *= 1099511628211ull;
        }
    return hash;
}

class AudioContentMusicTest : public AudioContentTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(AudioContentMusicTest, IsASeamlessLoopOfHalfAMinuteAtLeast) {
    const AudioCueSO& cue = reg.Get<AudioCueSO>(GetParam().cue);
    // Stops the test unless there is exactly one clip, as front() below needs one.
    ASSERT_EQ(cue.audioClipsGroup.audioClips.size(), 1u);
    const engine::AudioClip& clip = *cue.audioClipsGroup.audioClips.front();
    EXPECT_TRUE(clip.pending()) << "synthesised when first played";
    EXPECT_GE(clip.length(), 30.f) << "known before it is synthesised";
    EXPECT_EQ(clip.format(), engine::AudioClip::Format::Int16) << "music is kept at 16 bits";
    EXPECT_TRUE(clip.streamed()) << "played a stretch at a time, never held whole";
    // Read before the samples are copied out, so the comparison below tests the claim and not a
    // count taken from the finished data.
    const int64_t frames = clip.samples();
    std::vector<float> s;
    clip.CopyAsFloat(s);
    ASSERT_EQ(static_cast<int64_t>(s.size()), frames) << "the length it claimed";
    float peak = 0.f;
    double energy = 0.0;
    for (float v : s) {
        peak = std::max(peak, std::abs(v));
        // Squares are summed in double, because a float total over more than a million samples
        // would lose the small ones.
        energy += static_cast<double>(v) * v;
    }
    EXPECT_LT(peak, 0.95f) << "no clipping";
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 0.03) << "audible";
    // The last sample leads into the first as any two neighbours do.
    EXPECT_LT(std::abs(s.back() - s.front()), 0.05f);
    std::vector<int16_t> shorts;
    clip.CopyAsInt16(shorts);
    // The match is exact: a single 16-bit sample that is off by one fails here, whereas the
    // reference test below allows a difference of 2.
    EXPECT_EQ(Fingerprint(shorts), GetParam().fingerprint) << "the same samples as ever";
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, AudioContentMusicTest,
    ::testing::Values(MusicCase{"MenuTheme", assets::MenuThemeMusic, 14112644954028336301ull},
                      MusicCase{"Gameplay", assets::GameplayMusic, 1530799828486680817ull},
                      MusicCase{"SummerBreeze", assets::SummerBreezeMusic, 8801430167807750810ull},
                      MusicCase{"KiteFestival", assets::KiteFestivalMusic, 1446476980247610044ull}),
    [](const auto& info) { return std::string(info.param.name); });

// Samples the synthesisers made when every clip was synthesised as the content was created: a clip
// made on first use is the same sound.
struct ReferenceCase {
    const char* name;
    const char* clip;
    int64_t frames;
    double rms;
    // Together with the last sample this pins down two positions, so a sound with the right
    // loudness but shifted in time is likely to be noticed.
    int16_t atThird;  // 16-bit sample a third of the way in
    int16_t last;
};

class AudioContentReferenceTest : public AudioContentTest,
                                  public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(AudioContentReferenceTest, SoundsAsWhenSynthesisedAtOnce) {
    const ReferenceCase& ref = GetParam();
    const auto& clip = reg.Get<engine::AudioClip>(ref.clip);
    EXPECT_TRUE(clip.pending());
    // The length has to be right while the clip is still pending, so this comes before the first
    // copy.
    EXPECT_EQ(clip.samples(), ref.frames);
    std::vector<int16_t> shorts;
    clip.CopyAsInt16(shorts);
    ASSERT_EQ(static_cast<int64_t>(shorts.size()), ref.frames);
    std::vector<float> floats;
    clip.CopyAsFloat(floats);
    double energy = 0.0;
    for (float v : floats) energy += static_cast<double>(v) * v;
    // Root mean square of the float samples: it measures the loudness of the whole clip, which the
    // two single samples cannot.
    EXPECT_NEAR(std::sqrt(energy / static_cast<double>(floats.size())), ref.rms, 1e-4);
    // Integer division picks the index, so the 2646 samples of the click are read at 882. The
    // tolerance is two steps of the 16-bit scale.
    EXPECT_NEAR(shorts[shorts.size() / 3], ref.atThird, 2);
    EXPECT_NEAR(shorts.back(), ref.last, 2);
}

INSTANTIATE_TEST_SUITE_P(Clips, AudioContentReferenceTest,
                         ::testing::Values(ReferenceCase{"Click", "Sfx_Click", 2646, 0.108752615, 0, -17},
                                           ReferenceCase{"Snip", "Sfx_Snip", 39690, 0.128570688, 938, -50},
                                           ReferenceCase{"Drop", "Sfx_Drop", 61740, 0.222017261, 4520, 1},
                                           ReferenceCase{"MenuTheme", "Music_MenuTheme", 1411200, 0.094557969,
                                                         1862, -38}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioContentTest, EffectsEndByThemselvesAndBothConfigurationsReachTheirGroups) {
    for (const char* name :
         {assets::ClickSFX, assets::DuringPeechaSFX, assets::PeechaWonSFX, assets::PeechaLostSFX}) {
        const AudioCueSO& cue = reg.Get<AudioCueSO>(name);
        // A looping effect would never end by itself, however short its clip.
        EXPECT_FALSE(cue.looping) << name;
        EXPECT_LT(cue.audioClipsGroup.audioClips.front()->length(), 8.f) << name;
    }
    // With the limit above, the fight sound has to last at least 2 s and less than 8 s.
    EXPECT_GE(reg.Get<AudioCueSO>(assets::DuringPeechaSFX).audioClipsGroup.audioClips.front()->length(), 2.f)
        << "the fight sound lasts a few seconds";
    const auto& mixer = reg.Get<engine::AudioMixer>(assets::AudioMixerAsset);
    EXPECT_EQ(reg.Get<AudioConfigurationSO>(assets::MusicConfig).OutputAudioMixerGroup,
              mixer.FindGroup("Music"));
    EXPECT_EQ(reg.Get<AudioConfigurationSO>(assets::SfxConfig).OutputAudioMixerGroup, mixer.FindGroup("SFX"));
    // Parameters are found by string, so a renamed one would still compile and has to be caught
    // here.
    for (const char* parameter : {"MasterVolume", "MusicVolume", "SFXVolume"})
        EXPECT_TRUE(mixer.HasParameter(parameter)) << parameter;
}

}  // namespace
}  // namespace kitefight
