/*
 * Covers the volume side of the mixer and the sample storage of clips. Volumes are set in decibels
 * through exposed parameter names and turn into a linear gain that is multiplied down the chain of
 * groups. A clip can hold float or 16-bit samples, plain silence, a source function that makes the
 * samples at the first read, or a stream that is read in stretches. The clip tests count calls to
 * those functions to show that the work is put off until a read and then done once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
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
    // Gain is 10 to the power of dB / 20, so -6.0206 dB halves the level and 20 dB multiplies it
    // by ten; from -80 dB down silence is expected.
    for (const Case& c : std::vector<Case>{
             {0.f, 1.f}, {-6.0206f, 0.5f}, {20.f, 10.f}, {-40.f, 0.01f}, {-80.f, 0.f}, {-120.f, 0.f}}) {
        EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
    }
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        music = &mixer.AddGroup("Music");
        // Parameters have names of their own: MusicVolume reaches the Music group only through
        // this tie, and the master group is exposed in the same way.
        mixer.ExposeVolume("MasterVolume", mixer.master());
        mixer.ExposeVolume("MusicVolume", *music);
    }
    AudioMixer mixer;
    AudioMixerGroup* music = nullptr;
};

TEST_F(AudioMixerTest, ExposedParametersReadBackWhatWasSet) {
    // A starting value the mixer does not hold, so reading 0 shows that GetFloat wrote to it.
    float db = 123.f;
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, 0.f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -40.f));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_EQ(db, -40.f);
    EXPECT_EQ(music->volumeDecibels(), -40.f);
    // Clearing a parameter takes its group back to 0 dB, the level it had before SetFloat.
    EXPECT_TRUE(mixer.ClearFloat("MusicVolume"));
    EXPECT_EQ(music->volumeDecibels(), 0.f);
}

TEST_F(AudioMixerTest, UnknownParameterIsRefusedAndChangesNothing) {
    float db = 7.f;
    EXPECT_FALSE(mixer.SetFloat("SFXVolume", -10.f));
    EXPECT_FALSE(mixer.GetFloat("SFXVolume", db));
    // A refused read leaves the caller's variable alone, so a default put there beforehand
    // survives.
    EXPECT_EQ(db, 7.f);
    EXPECT_FALSE(mixer.HasParameter("SFXVolume"));
    EXPECT_EQ(music->volumeDecibels(), 0.f);
    EXPECT_EQ(mixer.master().volumeDecibels(), 0.f);
}

TEST_F(AudioMixerTest, GroupGainIncludesEveryGroupAbove) {
    AudioMixerGroup& stingers = mixer.AddGroup("Stingers", music);
    mixer.SetFloat("MasterVolume", -6.0206f);
    mixer.SetFloat("MusicVolume", -6.0206f);
    // The two halved groups above give 0.5 * 0.5 = 0.25; the group's own 0 dB adds a factor of 1.
    EXPECT_NEAR(stingers.Gain(), 0.25f, 1e-4f);
    EXPECT_EQ(mixer.FindGroup("Stingers"), &stingers);
    mixer.SetFloat("MasterVolume", -80.f);
    // Exactly zero, not nearly: by the formula alone -80 dB would leave 0.0001 of the level. One
    // silent group above is enough to silence the whole chain.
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
    // With no frequency given, silence counts 44100 samples a second, so 10 s are 441000. They
    // exist as a length only, with no data behind them.
    EXPECT_EQ(silent.samples(), 441000);
    EXPECT_TRUE(silent.floatData().empty());
}

TEST(AudioClipTest, ConvertsBetweenSampleFormats) {
    AudioClip clip(100, std::vector<float>{1.f, -1.f, 0.f, 2.f});
    std::vector<int16_t> shorts;
    clip.CopyAsInt16(shorts);
    // Full scale is 32767 in both directions, so -1 becomes -32767 and not -32768, and 2 is
    // clamped to the same value as 1.
    EXPECT_EQ(shorts, (std::vector<int16_t>{32767, -32767, 0, 32767})) << "out-of-range samples clip";
    AudioClip back(100, shorts);
    std::vector<float> floats;
    back.CopyAsFloat(floats);
    ASSERT_EQ(floats.size(), 4u);
    // One 16-bit step is about 0.00003, so the round trip is compared with a tolerance instead of
    // exactly.
    EXPECT_NEAR(floats[0], 1.f, 1e-4f);
    EXPECT_NEAR(floats[1], -1.f, 1e-4f);
}

// Every way of reading a clip's samples.
struct SampleReader {
    const char* name;
    // Returns how many samples the read gave, which must be the clip's full count whichever way
    // was used.
    size_t (*read)(const AudioClip&);
};

// A clip keeps its samples in one format and the accessor for the other comes back empty, so the
// first two entries add both sizes to get the count for either format.
const SampleReader kSampleReaders[] = {
    {"floatData", [](const AudioClip& c) { return c.floatData().size() + c.int16Data().size(); }},
    {"int16Data", [](const AudioClip& c) { return c.int16Data().size() + c.floatData().size(); }},
    {"CopyAsFloat",
     [](const AudioClip& c) {
         std::vector<float> out;
         c.CopyAsFloat(out);
         return out.size();
     }},
    {"CopyAsInt16",
     [](const AudioClip& c) {
         std::vector<int16_t> out;
         c.CopyAsInt16(out);
         return out.size();
     }},
};

TEST(AudioClipTest, ASourcedClipKnowsItsLengthAtOnceAndMakesItsSamplesOnceWhenFirstRead) {
    for (const SampleReader& reader : kSampleReaders) {
        SCOPED_TRACE(reader.name);
        for (AudioClip::Format format : {AudioClip::Format::Float32, AudioClip::Format::Int16}) {
            int made = 0;
            // A new clip for each reader and format, because the first read uses up the pending
            // state.
            AudioClip clip;
            if (format == AudioClip::Format::Float32)
                clip.SetFloatSource(8000, 12000, [&made] {
                    ++made;
                    return std::vector<float>(12000, 0.25f);
                });
            else
                clip.SetInt16Source(8000, 12000, [&made] {
                    ++made;
                    // 8192 / 32768 is 0.25, so both formats end in the same float value and share
                    // the check at the end.
                    return std::vector<int16_t>(12000, 8192);
                });
            EXPECT_TRUE(clip.pending());
            EXPECT_EQ(clip.format(), format);
            EXPECT_EQ(clip.samples(), 12000);
            // The length comes from the numbers given with the source, 12000 / 8000 = 1.5 s, so
            // asking for it does not run the function.
            EXPECT_FLOAT_EQ(clip.length(), 1.5f);
            EXPECT_EQ(made, 0) << "nothing is made before a read";

            EXPECT_EQ(reader.read(clip), 12000u);
            EXPECT_EQ(made, 1);
            EXPECT_FALSE(clip.pending());
            std::vector<float> floats;
            clip.CopyAsFloat(floats);
            EXPECT_EQ(made, 1) << "made once";
            ASSERT_EQ(floats.size(), 12000u);
            EXPECT_NEAR(floats.back(), 0.25f, 1e-4f);
        }
    }
}

TEST(AudioClipTest, NewDataDropsAPendingSourceAndACopyHasSamplesOfItsOwn) {
    int made = 0;
    auto source = [&made] {
        ++made;
        return std::vector<float>(4, 0.5f);
    };
    AudioClip replaced;
    replaced.SetFloatSource(100, 4, source);
    // The replacement also changes the format, from a pending float source to 16-bit samples.
    replaced.SetData(100, std::vector<int16_t>{1, 2});
    EXPECT_FALSE(replaced.pending());
    EXPECT_EQ(replaced.int16Data(), (std::vector<int16_t>{1, 2}));
    replaced.SetSilence(1.f, 100);
    EXPECT_EQ(replaced.samples(), 100);
    EXPECT_TRUE(replaced.floatData().empty());
    EXPECT_EQ(made, 0) << "a replaced source never runs";

    AudioClip original;
    original.SetFloatSource(100, 4, source);
    // Copying counts as a read: the source runs once, the original stops being pending, and both
    // clips then hold the four samples without a second call.
    const AudioClip copy = original;
    EXPECT_EQ(made, 1);
    EXPECT_FALSE(original.pending());
    EXPECT_EQ(copy.floatData(), std::vector<float>(4, 0.5f));
    EXPECT_EQ(original.floatData(), copy.floatData());
    EXPECT_EQ(made, 1);
}

// Frame i of a clip that sweeps past full scale both ways, so reading it checks the rounding and the
// clamping, and a stretch read at the wrong place shows.
class SweepStream final : public AudioStream {
public:
    // Repeats every 7 frames, from -1.2 to 1.2 in steps of 0.4, with 0 at frame 3. Since 16384 % 7
    // is 4, a stretch starting there but wrongly read from frame 0 would begin with -1.2 instead
    // of 0.4.
    static float At(int64_t frame) { return static_cast<float>(frame % 7) * 0.4f - 1.2f; }
    // The result depends on the arguments alone and no read position is kept, so reads may come in
    // any order and clips can share one stream.
    void Read(int64_t from, std::span<float> out) const override {
        for (size_t i = 0; i < out.size(); ++i) out[i] = At(from + static_cast<int64_t>(i));
    }
};

TEST(AudioClipTest, AStreamedClipIsPreparedOnceAndReadsWholeAsTheSixteenBitSamplesItPlays) {
    // Longer than the stretches a whole read takes at a time, so their seams are read too.
    constexpr int64_t kFrames = 40000;
    std::vector<int16_t> expected(kFrames);
    // Built with the clip's own conversion, so the reads below must match it sample for sample.
    for (int64_t i = 0; i < kFrames; ++i)
        expected[static_cast<size_t>(i)] = AudioClip::ToInt16(SweepStream::At(i));
    ASSERT_EQ(expected[0], -32767) << "clamped";
    ASSERT_EQ(expected[3], 0);
    for (const SampleReader& reader : kSampleReaders) {
        SCOPED_TRACE(reader.name);
        int prepared = 0;
        AudioClip clip;
        clip.SetInt16Stream(8000, kFrames, [&prepared] {
            ++prepared;
            return std::make_shared<const SweepStream>();
        });
        EXPECT_TRUE(clip.streamed());
        EXPECT_TRUE(clip.pending());
        EXPECT_EQ(clip.format(), AudioClip::Format::Int16);
        EXPECT_FLOAT_EQ(clip.length(), 5.f);
        EXPECT_EQ(prepared, 0);
        EXPECT_EQ(reader.read(clip), static_cast<size_t>(kFrames));
        EXPECT_EQ(prepared, 1);
        EXPECT_FALSE(clip.pending());
        std::vector<int16_t> shorts;
        clip.CopyAsInt16(shorts);
        EXPECT_EQ(shorts, expected);
        std::vector<float> floats;
        clip.CopyAsFloat(floats);
        ASSERT_EQ(floats.size(), expected.size());
        // The first and last frames and the pair around 16384. The floats come from the 16-bit
        // samples, so frame 0 reads as -32767 / 32768 and not as the stream's -1.2.
        for (size_t i : {size_t{0}, size_t{16383}, size_t{16384}, size_t{39999}})
            EXPECT_FLOAT_EQ(floats[i], static_cast<float>(expected[i]) / 32768.f) << i;
        EXPECT_EQ(clip.int16Data(), expected);
        EXPECT_EQ(prepared, 1) << "prepared once";
        ASSERT_NE(clip.stream(), nullptr);

        const AudioClip copy = clip;
        EXPECT_TRUE(copy.streamed());
        EXPECT_EQ(copy.stream(), clip.stream()) << "a stream holds no samples to copy";
        // Giving the clip plain data takes it out of streaming altogether, format aside.
        clip.SetData(8000, std::vector<int16_t>{1, 2});
        EXPECT_FALSE(clip.streamed());
        EXPECT_EQ(clip.stream(), nullptr);
    }
}

}  // namespace
}  // namespace engine
