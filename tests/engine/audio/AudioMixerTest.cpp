#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {
namespace {

TEST(DecibelsToGainTest, MapsDecibelsToLinearGainWithSilenceAtMinus80) {
    struct Case {
        float db;
        float gain;
    };
    for (const Case& c : std::vector<Case>{
             {0.f, 1.f}, {-6.0206f, 0.5f}, {20.f, 10.f}, {-40.f, 0.01f}, {-80.f, 0.f}, {-120.f, 0.f}}) {
        EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
    }
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        music = &mixer.AddGroup("Music");
        mixer.ExposeVolume("MasterVolume", mixer.master());
        mixer.ExposeVolume("MusicVolume", *music);
    }
    AudioMixer mixer;
    AudioMixerGroup* music = nullptr;
};

TEST_F(AudioMixerTest, ExposedParametersReadBackWhatWasSet) {
    float db = 123.f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -40.f));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -40.f);
    EXPECT_EQ(music->volumeDecibels(), -40.f);
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    EXPECT_EQ(music->volumeDecibels(), 0.f);
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedAndChangesNothing) {
    float db = 7.f;
    EXPECT_FALSE(mixer.SetFloat("SFXVolume", -10.f));
    EXPECT_FALSE(mixer.GetFloat("SFXVolume", db));
    EXPECT_EQ(db, 7.f);
    EXPECT_FALSE(mixer.HasParameter("SFXVolume"));
    EXPECT_EQ(music->volumeDecibels(), 0.f);
    EXPECT_EQ(mixer.master().volumeDecibels(), 0.f);
}

TEST_F(AudioMixerTest, GroupGainIncludesEveryGroupAbove) {
    AudioMixerGroup& stingers = mixer.AddGroup("Stingers", music);
    mixer.SetFloat("MasterVolume", -6.0206f);
    mixer.SetFloat("MusicVolume", -6.0206f);
    EXPECT_NEAR(stingers.Gain(), 0.25f, 1e-4f);
    EXPECT_EQ(mixer.FindGroup("Stingers"), &stingers);
    mixer.SetFloat("MasterVolume", -80.f);
    EXPECT_EQ(stingers.Gain(), 0.f);
}

TEST(AudioClipTest, LengthComesFromFramesAndFrequency) {
    AudioClip floats(1000, std::vector<float>(2500, 0.5f));
    EXPECT_FLOAT_EQ(floats.length(), 2.5f);
    AudioClip shorts(8000, std::vector<int16_t>(4000, 100));
    EXPECT_FLOAT_EQ(shorts.length(), 0.5f);
    AudioClip silent;
    silent.SetSilence(10.f);
    EXPECT_FLOAT_EQ(silent.length(), 10.f);
    EXPECT_EQ(silent.samples(), 441000);
    EXPECT_TRUE(silent.floatData().empty());
}

TEST(AudioClipTest, ConvertsBetweenSampleFormats) {
    AudioClip clip(100, std::vector<float>{1.f, -1.f, 0.f, 2.f});
    std::vector<int16_t> shorts;
    clip.CopyAsInt16(shorts);
    EXPECT_EQ(shorts, (std::vector<int16_t>{32767, -32767, 0, 32767})) << "out-of-range samples clip";
    AudioClip back(100, shorts);
    std::vector<float> floats;
    back.CopyAsFloat(floats);
    ASSERT_EQ(floats.size(), 4u);
    EXPECT_NEAR(floats[0], 1.f, 1e-4f);
    EXPECT_NEAR(floats[1], -1.f, 1e-4f);
}

}  // namespace
}  // namespace engine
