/*
 * Measures the sound that the audio manager produces by mixing it into memory and analysing the
 * samples. The fixture plugs an OpenAL loopback output into the rig and feeds it generated sine
 * tones. Listen then ticks the world and renders one block per frame, so game time and sound stay
 * in step. The tests read the level of single frequencies to follow a music change, and the
 * overall loudness to check effect volumes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/openal/OpenAlOutput.h"
#include "tests/game/audio/AudioRigFixture.h"

namespace kitefight {
namespace {

using testing::AudioRigFixture;

constexpr int kRate = 48000;
// 48000 / 60 = 800 samples per channel for a frame.
constexpr int kPerFrame = kRate / 60;

// The audio manager heard through OpenAL's loopback device: every frame mixes that frame's sound
// into memory, so what a player would hear is measured without a sound card.
class AudioMixingTest : public AudioRigFixture {
protected:
    void SetUp() override {
        std::string error;
        output = engine::openal::OpenAlOutput::OpenLoopback(kRate, error);
        ASSERT_TRUE(output) << error;
        audio.SetOutput(output.get());
        // Comes after the output is set, so the rig is built with it already in place.
        AudioRigFixture::SetUp();
    }
    void TearDown() override {
        // Scenes go first, while the output is still attached. It is then detached, because the
        // fixture destroys the output before the base class members and the audio system must not
        // keep a pointer to it.
        world.scenes().UnloadAll();
        audio.SetOutput(nullptr);
        AudioRigFixture::TearDown();
    }

    AudioCueSO& ToneCue(const std::string& name, float frequency, float seconds, bool looping) {
        auto& clip = world.assets().Create<engine::AudioClip>(name + "_clip");
        // One second of tone is 48000 samples, filled below with a sine of amplitude 0.5.
        std::vector<float> samples(static_cast<size_t>(seconds * kRate));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(2.f * 3.14159265f * frequency * static_cast<float>(i) / kRate);
        clip.SetData(kRate, std::move(samples));
        auto& cue = world.assets().Create<AudioCueSO>(name);
        cue.looping = looping;
        cue.audioClipsGroup.audioClips.push_back(&clip);
        return cue;
    }

    // Mixes `seconds` of frames; returns the left channel.
    std::vector<float> Listen(double seconds) {
        std::vector<float> left;
        // Samples come interleaved, left then right, so a block of 800 needs 1600 floats and the
        // left channel sits at the even positions.
        std::vector<float> block(static_cast<size_t>(kPerFrame) * 2);
        // Adding 0.5 rounds to the nearest whole frame: 0.5 s gives 30 frames and so 24000
        // samples.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int f = 0; f < frames; ++f) {
            // The tick comes before the render, so changes made in this frame are heard in its
            // block.
            world.Tick(kFrame);
            output->Render(block.data(), kPerFrame);
            for (int i = 0; i < kPerFrame; ++i) left.push_back(block[static_cast<size_t>(i) * 2]);
        }
        return left;
    }

    // Amplitude of one frequency in a stretch of sound (Goertzel).
    static double Level(const std::vector<float>& sound, size_t from, size_t count, double frequency) {
        const double w = 2.0 * 3.14159265358979 * frequency / kRate;
        double s1 = 0.0, s2 = 0.0;
        for (size_t i = from; i < from + count && i < sound.size(); ++i) {
            const double s0 = sound[i] + 2.0 * std::cos(w) * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
        // Rounding can push a power near zero below it, which the square root could not take. The
        // factor 2 / count turns the result into an amplitude, so a sine of 0.5 reads as about
        // 0.5.
        return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
    }

    static double Rms(const std::vector<float>& sound) {
        double sum = 0.0;
        for (float v : sound) sum += static_cast<double>(v) * v;
        // Needs at least one sample, since the sum is divided by the length.
        return std::sqrt(sum / static_cast<double>(sound.size()));
    }

    std::unique_ptr<engine::openal::OpenAlOutput> output;
};

TEST_F(AudioMixingTest, ANewTrackIsHeardWithTheOldDuringTheFirstSecondAndAloneAfterTwo) {
    AudioCueSO& oldTrack = ToneCue("Old", 300.f, 40.f, true);
    AudioCueSO& newTrack = ToneCue("New", 800.f, 40.f, true);
    musicChannel->RaisePlayEvent(&oldTrack, musicConfig, {});
    Listen(2.0);
    musicChannel->RaisePlayEvent(&newTrack, musicConfig, {});
    const std::vector<float> sound = Listen(3.0);
    const size_t tenth = kRate / 10;
    // 0.4 to 0.5 s after the change: both tracks sound.
    EXPECT_GT(Level(sound, 4 * tenth, tenth, 300.0), 0.05);
    EXPECT_GT(Level(sound, 4 * tenth, tenth, 800.0), 0.05);
    // From 2.1 s on: only the new track.
    EXPECT_LT(Level(sound, 21 * tenth, tenth, 300.0), 0.002);
    EXPECT_GT(Level(sound, 21 * tenth, tenth, 800.0), 0.1);
}

TEST_F(AudioMixingTest, AnEffectAtHalfVolumeIsSixDecibelsDownAndTheEffectsLevelFollowsTheMixer) {
    AudioCueSO& hum = ToneCue("Hum", 500.f, 1.f, false);
    sfxChannel->RaisePlayEvent(&hum, sfxConfig, {});
    const double full = Rms(Listen(0.5));
    // Together with the 0.5 s above this passes the end of the 1 s tone, so it does not add to the
    // next measurement.
    Listen(0.6);

    AudioConfigurationSO& quiet = world.assets().Create<AudioConfigurationSO>("QuietSfx");
    // Copying the settings first leaves volume as the one difference between the two measurements.
    quiet = *sfxConfig;
    quiet.Volume = 0.5f;
    sfxChannel->RaisePlayEvent(&hum, &quiet, {});
    const double half = Rms(Listen(0.5));
    Listen(0.6);
    ASSERT_GT(full, 0.1);
    // Half the amplitude is 20 * log10(0.5) = -6.02 dB.
    EXPECT_NEAR(20.0 * std::log10(half / full), -6.02, 0.3);

    // The effects volume of 0.5 puts the effects group at -40 dB.
    sfxVolume->RaiseEvent(0.5f);
    sfxChannel->RaisePlayEvent(&hum, sfxConfig, {});
    const double lowered = Rms(Listen(0.5));
    EXPECT_NEAR(20.0 * std::log10(lowered / full), -40.0, 0.5);
}

}  // namespace
}  // namespace kitefight
