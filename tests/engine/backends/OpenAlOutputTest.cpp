/*
 * Plays sources through the engine's audio model into an OpenAL loopback device and checks both
 * ends: the state of the device's voices and the samples it mixes. A test sets up a source, calls
 * Play, and then alternates world ticks, which carry model changes to the output, with Render
 * calls, which advance the device by the same stretch of time. The later tests cover clips whose
 * samples are made on demand and clips streamed in pieces, where a worker thread takes part and
 * the shared counters are atomic.
 */
#include <AL/al.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/openal/OpenAlOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

// At this rate a 60 Hz frame is a whole 48000 / 60 = 800 sample frames, so model and device
// advance equally without a remainder to carry.
constexpr int kRate = 48000;
constexpr double kFrame = 1.0 / 60.0;

// A 440 Hz tone of `seconds` at full scale.
void Tone(AudioClip& clip, float seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::sin(2.f * 3.14159265f * 440.f * static_cast<float>(i) / kRate);
    clip.SetData(kRate, std::move(samples));
}

// The loopback device mixes each frame's worth of sound as the frames pass, so what is rendered
// follows the model frame by frame, deterministically and without a sound card.
class OpenAlOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Time and the listener hold static state, which an earlier test may have changed.
        Time::Reset();
        AudioListener::SetVolume(1.f);
        AudioListener::SetPause(false);
        std::string error;
        output = openal::OpenAlOutput::OpenLoopback(kRate, error);
        ASSERT_TRUE(output) << error;
        audio.SetOutput(output.get());
        world.scenes().Register("Audio", [](Scene&) {});
        scene = world.scenes().LoadSceneNow("Audio");
        Tone(tone, 3.f);
        group = &mixer.AddGroup("SFX");
        mixer.ExposeVolume("SFXVolume", *group);
    }
    void TearDown() override {
        Time::SetTimeScale(1.f);
        // The audio system was given a raw pointer. As output is declared after audio it is
        // destroyed before it, so it is detached here while both still exist.
        audio.SetOutput(nullptr);
    }

    // Adds a source on its own object, owned by the scene, that plays the shared tone through the
    // SFX group. With playOnAwake off nothing sounds until the test calls Play, so fields can be
    // set first.
    AudioSource& Source(float spatialBlend = 0.f) {
        GameObject& object = scene->CreateObject("Speaker" + std::to_string(++speakers));
        auto& source = object.AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = &tone;
        source.spatialBlend = spatialBlend;
        source.outputAudioMixerGroup = group;
        return source;
    }

    // Looks up the device voice that the source holds at this moment. Without such a voice the
    // expectation fails and a default state is returned, so don't call it after Stop.
    openal::OpenAlOutput::SourceState State(const AudioSource& source) {
        openal::OpenAlOutput::SourceState state;
        EXPECT_TRUE(output->Inspect(source.voiceId(), state));
        return state;
    }

    // Runs frames and returns the RMS of what was mixed over the last `measure` seconds.
    double RunAndMeasure(double seconds, double measure) {
        // Adding a half rounds to the nearest frame, since a quotient that lands just under a
        // whole number would otherwise lose one. Half a second gives 30 frames and a quarter gives
        // 15.
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        const int measured = static_cast<int>(measure / kFrame + 0.5);
        const int perFrame = kRate / 60;
        // Two interleaved channels: 800 frames take 1600 floats.
        std::vector<float> block(static_cast<size_t>(perFrame) * 2);
        double sum = 0.0;
        size_t count = 0;
        for (int f = 0; f < frames; ++f) {
            // The tick comes before the render, so changes made by the test are in the device
            // before this frame's sound is mixed.
            world.Tick(kFrame);
            output->Render(block.data(), perFrame);
            // Earlier frames are still rendered, to keep the device in step and let a level change
            // settle, but they stay out of the sum.
            if (f < frames - measured) continue;
            for (float v : block) sum += static_cast<double>(v) * v;
            count += block.size();
        }
        // With nothing measured the result is 0 instead of a division by zero.
        return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }

    World world;
    AudioSystem audio;
    // Owns the device; the audio system merely borrows it between SetUp and TearDown.
    std::unique_ptr<openal::OpenAlOutput> output;
    AudioMixer mixer;
    AudioMixerGroup* group = nullptr;
    AudioClip tone;
    Scene* scene = nullptr;
    // Numbers the objects so that each gets a name of its own, such as Speaker1 and Speaker2.
    int speakers = 0;
};

TEST_F(OpenAlOutputTest, ATwoDimensionalSourceIsRelativeAtTheOriginAndNotSpatialised) {
    AudioSource& source = Source(0.f);
    // Placed well off the origin on purpose: the zero position and zero rolloff expected below
    // show that the transform has no say in a 2D sound.
    source.transform().SetPosition({5.f, 2.f, 9.f});
    source.Play();
    const auto state = State(source);
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(state.relative);
    EXPECT_FALSE(state.spatialized);
    EXPECT_EQ(state.position.x, 0.f);
    EXPECT_EQ(state.position.z, 0.f);
    EXPECT_EQ(state.rolloffFactor, 0.f);
}

// Pairs an engine rolloff mode with the OpenAL distance model expected for it.
struct RolloffCase {
    const char* name;
    AudioRolloffMode mode;
    int model;
};

// Uses WithParamInterface because the fixture already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class OpenAlRolloffTest : public OpenAlOutputTest, public ::testing::WithParamInterface<RolloffCase> {};

TEST_P(OpenAlRolloffTest, AThreeDimensionalSourceTakesItsCurveAndDistances) {
    AudioSource& source = Source(1.f);
    source.rolloffMode = GetParam().mode;
    source.minDistance = 2.f;
    source.maxDistance = 40.f;
    source.transform().SetPosition({1.f, 2.f, 3.f});
    source.Play();
    const auto state = State(source);
    EXPECT_FALSE(state.relative);
    EXPECT_TRUE(state.spatialized);
    EXPECT_EQ(state.distanceModel, GetParam().model);
    EXPECT_EQ(state.referenceDistance, 2.f);
    EXPECT_EQ(state.maxDistance, 40.f);
    EXPECT_EQ(state.rolloffFactor, 1.f);
    // The engine's z grows forwards while OpenAL's listener looks along negative z, so the 3 set
    // above arrives as -3.
    EXPECT_EQ(state.position.z, -3.f) << "OpenAL's z points back";
}

// Custom expects the same OpenAL model as Logarithmic.
INSTANTIATE_TEST_SUITE_P(
    Curves, OpenAlRolloffTest,
    ::testing::Values(RolloffCase{"Logarithmic", AudioRolloffMode::Logarithmic, AL_INVERSE_DISTANCE_CLAMPED},
                      RolloffCase{"Linear", AudioRolloffMode::Linear, AL_LINEAR_DISTANCE_CLAMPED},
                      RolloffCase{"Custom", AudioRolloffMode::Custom, AL_INVERSE_DISTANCE_CLAMPED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenAlOutputTest, GroupLevelsMuteAndPitchReachTheSource) {
    AudioSource& source = Source();
    source.volume = 0.5f;
    source.pitch = 1.5f;
    source.Play();
    // A level of -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5, which times the source's own
    // volume of 0.5 gives a gain of 0.25.
    mixer.SetFloat("SFXVolume", -6.0206f);
    world.Tick(kFrame);
    EXPECT_NEAR(State(source).gain, 0.25f, 1e-3f);
    EXPECT_NEAR(State(source).pitch, 1.5f, 1e-5f);
    // 20 dB is a factor of 10, so the gain becomes 10 * 0.5 = 5. OpenAL clamps a source's gain to
    // its maximum, which is 1 by default, hence the check that maxGain was raised too.
    mixer.SetFloat("SFXVolume", 20.f);
    world.Tick(kFrame);
    EXPECT_NEAR(State(source).gain, 5.f, 1e-3f) << "levels above 0 dB are heard";
    EXPECT_GE(State(source).maxGain, 5.f);
    source.mute = true;
    world.Tick(kFrame);
    EXPECT_EQ(State(source).gain, 0.f);
}

TEST_F(OpenAlOutputTest, AMovingSourceGetsAVelocityScaledByItsDopplerLevel) {
    AudioSource& source = Source(1.f);
    source.dopplerLevel = 0.5f;
    source.Play();
    // This tick fixes the starting position; the move is measured against it. One unit in 1/60 s
    // is 60 units a second, and the doppler level of 0.5 halves that to 30.
    world.Tick(kFrame);
    source.transform().SetPosition({1.f, 0.f, 0.f});
    world.Tick(kFrame);
    EXPECT_NEAR(State(source).velocity.x, 30.f, 0.5f) << "1 unit in 1/60 s, at half the doppler";
}

TEST_F(OpenAlOutputTest, SeekingMovesThePlaybackPosition) {
    AudioSource& source = Source();
    source.Play();
    // No tick follows, so the seek has to reach the device within the call itself.
    source.SetTime(1.5f);
    EXPECT_NEAR(State(source).offsetSeconds, 1.5f, 0.01f);
    source.Stop();
    // Stop hands the voice back at once, again without a tick.
    EXPECT_EQ(output->voiceCount(), 0u);
}

TEST_F(OpenAlOutputTest, AZeroTimeScaleHoldsGameTimeSourcesAndNotRealTimeOnes) {
    AudioSource& effect = Source();
    AudioSource& music = Source();
    // Marks the source that should go on sounding while the time scale is zero.
    music.unscaledTime = true;
    effect.Play();
    music.Play();
    // Both voices run for a frame first, so the pause seen later comes from the time scale and not
    // from a late start.
    world.Tick(kFrame);
    Time::SetTimeScale(0.f);
    world.Tick(kFrame);
    EXPECT_TRUE(State(effect).paused);
    EXPECT_TRUE(State(music).playing);
    Time::SetTimeScale(1.f);
    world.Tick(kFrame);
    EXPECT_TRUE(State(effect).playing);
}

TEST_F(OpenAlOutputTest, SuspendingHoldsEverySoundAndResumingCarriesOn) {
    AudioSource& source = Source();
    source.Play();
    world.Tick(kFrame);
    // Suspending and resuming both act on the voices directly, as the checks follow without a
    // tick.
    audio.SetSuspended(true);
    EXPECT_TRUE(State(source).paused);
    const float time = source.time();
    // A tick while suspended must not move the model's time either, or sound and model would be
    // apart after resuming.
    world.Tick(kFrame);
    EXPECT_EQ(source.time(), time);
    audio.SetSuspended(false);
    EXPECT_TRUE(State(source).playing);
}

TEST_F(OpenAlOutputTest, TheMixIsSixDecibelsDownAtHalfTheGroupLevel) {
    AudioSource& source = Source();
    source.loop = true;
    source.Play();
    const double full = RunAndMeasure(0.5, 0.25);
    // 20 * log10(0.5) is about -6.02 dB, which halves the amplitude. RunAndMeasure skips the first
    // 15 of its 30 frames, so the change itself is not measured.
    mixer.SetFloat("SFXVolume", 20.f * std::log10(0.5f));
    const double half = RunAndMeasure(0.5, 0.25);
    // The ratio below means nothing if the first measurement was silent.
    ASSERT_GT(full, 0.1);
    EXPECT_NEAR(20.0 * std::log10(half / full), -6.02, 0.3);
}

TEST_F(OpenAlOutputTest, DistanceAttenuatesByTheCurve) {
    AudioSource& source = Source(1.f);
    source.loop = true;
    source.minDistance = 1.f;
    source.maxDistance = 100.f;
    // At the minimum distance the gain is 1. The inverse curve gives 1 / (1 + (4 - 1)) = 0.25 at
    // distance 4. Both positions lie straight ahead, so panning does not disturb the ratio.
    source.transform().SetPosition({0.f, 0.f, 1.f});
    source.Play();
    const double near = RunAndMeasure(0.5, 0.25);
    source.transform().SetPosition({0.f, 0.f, 4.f});
    const double far = RunAndMeasure(0.5, 0.25);
    ASSERT_GT(near, 0.05);
    EXPECT_NEAR(far / near, 0.25, 0.03) << "inverse distance: a quarter at four times the reference";
}

// Waits (a bounded time) until a clip's samples are made.
bool WaitUntilMade(const AudioClip& clip) {
    // Holding the shared pointer keeps the job alive during the wait, whatever the clip does with
    // its own. A clip without a pending job counts as made, so call this after Play has set the
    // work going.
    const std::shared_ptr<AudioSampleJob> job = clip.pendingJob();
    for (int i = 0; job && !job->done() && i < 5000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !job || job->done();
}

TEST_F(OpenAlOutputTest, ASourcedClipIsMadeWhenFirstPlayedAndSoundsAsItsSamples) {
    // Measures the plain tone as the yardstick. The source is stopped inside the lambda so that it
    // does not sound in the later measurements.
    const double eager = [&] {
        AudioSource& source = Source();
        source.loop = true;
        source.Play();
        const double rms = RunAndMeasure(0.5, 0.25);
        source.Stop();
        return rms;
    }();
    ASSERT_GT(eager, 0.1);
    for (AudioClip::Format format : {AudioClip::Format::Float32, AudioClip::Format::Int16}) {
        SCOPED_TRACE(format == AudioClip::Format::Float32 ? "float" : "int16");
        // Atomic because the clip may run its maker on another thread. Declared before the clip,
        // so it outlives the lambda that refers to it.
        std::atomic<int> made{0};
        AudioClip sourced;
        if (format == AudioClip::Format::Float32) {
            sourced.SetFloatSource(kRate, tone.samples(), [&] {
                ++made;
                return tone.floatData();
            });
        } else {
            sourced.SetInt16Source(kRate, tone.samples(), [&] {
                ++made;
                std::vector<int16_t> shorts;
                tone.CopyAsInt16(shorts);
                return shorts;
            });
        }
        AudioSource& source = Source();
        source.clip = &sourced;
        source.loop = true;
        // Runs frames with the clip assigned but not played, to show that assigning it starts no
        // work.
        RunAndMeasure(0.1, 0.1);
        EXPECT_EQ(made, 0) << "a clip nobody plays is not made";
        source.Play();
        ASSERT_TRUE(WaitUntilMade(sourced));
        const double rms = RunAndMeasure(0.5, 0.25);
        EXPECT_EQ(made, 1);
        EXPECT_FALSE(sourced.pending());
        // One percent leaves room for the rounding of the 16-bit round trip.
        EXPECT_NEAR(rms, eager, eager * 0.01);
        // Stopped before the end of the loop body, where the clip that the source points to is
        // destroyed.
        source.Stop();
    }
}

TEST_F(OpenAlOutputTest, StartingAClipStillBeingMadeHoldsNoFrameAndItStartsInStepWithTheModel) {
    // Lets the test decide when the samples become ready, and so hold the clip unfinished for as
    // many frames as it likes.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    AudioClip slow;
    slow.SetFloatSource(kRate, tone.samples(), [&] {
        // Bounded, so a fault here fails the test instead of hanging it.
        released.wait_for(std::chrono::seconds(5));
        return tone.floatData();
    });
    AudioSource& source = Source();
    source.clip = &slow;
    source.loop = true;
    source.Play();  // returns while the samples are still being made
    // Half a second of frames passes while the maker is blocked, so the model is well ahead of a
    // voice that has not begun.
    RunAndMeasure(0.5, 0.5);
    EXPECT_FALSE(State(source).playing) << "silent until its samples are made";
    EXPECT_TRUE(source.isPlaying()) << "the model's sound goes on meanwhile";
    source.SetTime(1.f);  // a seek while waiting is taken up when the voice starts

    release.set_value();
    ASSERT_TRUE(WaitUntilMade(slow));
    // The voice starts in a tick once the samples exist. It must join at the model's time, a
    // little past the 1 s sought above, and not at the clip's beginning.
    world.Tick(kFrame);
    const auto state = State(source);
    EXPECT_TRUE(state.playing);
    EXPECT_NEAR(state.offsetSeconds, source.time(), 0.05f);
    EXPECT_GT(RunAndMeasure(0.3, 0.2), 0.1);
}

TEST_F(OpenAlOutputTest, AClipGivenOtherSamplesOfTheSameLengthSoundsTheNewOnes) {
    AudioSource& source = Source();
    source.loop = true;
    source.Play();
    ASSERT_GT(RunAndMeasure(0.3, 0.2), 0.1);
    source.Stop();
    // Length and rate stay the same, so a device buffer reused on the strength of those alone
    // would still hold the tone.
    tone.SetData(kRate, std::vector<float>(static_cast<size_t>(tone.samples()), 0.f));
    source.Play();
    EXPECT_LT(RunAndMeasure(0.3, 0.2), 1e-3) << "not the tone the device had before";
}

// A clip's samples handed out a stretch at a time, counting the frames read, and those read off the
// test's thread.
class SamplesStream final : public AudioStream {
public:
    // Must be constructed on the test's thread, since the id taken here decides which reads count
    // as ahead. The counters are held by reference and have to outlive the stream.
    SamplesStream(std::vector<float> samples, std::atomic<int64_t>& read, std::atomic<int64_t>& readAhead)
        : _samples(std::move(samples)),
          _read(read),
          _readAhead(readAhead),
          _main(std::this_thread::get_id()) {}
    // Copies without a bounds check: the caller keeps from + out.size() within the clip, so
    // wrapping a loop is the caller's work. The counters can change in a const method because they
    // are references.
    void Read(int64_t from, std::span<float> out) const override {
        std::copy_n(_samples.begin() + from, out.size(), out.begin());
        _read += static_cast<int64_t>(out.size());
        if (std::this_thread::get_id() != _main) _readAhead += static_cast<int64_t>(out.size());
    }

private:
    std::vector<float> _samples;
    std::atomic<int64_t>& _read;
    std::atomic<int64_t>& _readAhead;
    std::thread::id _main;
};

// Deterministic noise at half scale: any stretch read at the wrong place, or a seam, shows.
std::vector<float> Noise(double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * kRate));
    // A fixed seed makes every run produce the same samples, so two recordings can be compared
    // value by value.
    uint32_t state = 17;
    for (float& v : samples) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, and
        // shifting and halving brings that to -0.5 up to just under 0.5.
        v = (static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.f) * 0.5f;
    }
    return samples;
}

class OpenAlStreamTest : public OpenAlOutputTest {
protected:
    // `samples` as a streamed clip, prepared (as the output's worker would) so it starts at once.
    void Stream(AudioClip& clip, std::vector<float> samples) {
        // Taken before the vector is moved into the lambda, after which its size could no longer
        // be relied on.
        const auto frames = static_cast<int64_t>(samples.size());
        // Each stream gets its own copy of the samples but shares the fixture's two counters, so
        // the clip must not be used once the fixture is gone.
        clip.SetInt16Stream(kRate, frames, [this, samples = std::move(samples)] {
            return std::make_shared<const SamplesStream>(samples, read, readAhead);
        });
        ASSERT_NE(clip.stream(), nullptr);
    }

    // A new source playing `clip` in a loop.
    AudioSource& PlayLooped(AudioClip& clip) {
        AudioSource& source = Source();
        source.clip = &clip;
        source.loop = true;
        source.Play();
        return source;
    }

    // What the device mixes over `seconds` of frames, from `source` being played. Each frame leaves
    // the output's worker a moment, as a real frame would, to read a stream's next stretch ahead.
    std::vector<float> Record(AudioSource& source, double seconds) {
        const int perFrame = kRate / 60;
        std::vector<float> out;
        std::vector<float> block(static_cast<size_t>(perFrame) * 2);
        source.Play();
        for (int f = 0; f < static_cast<int>(seconds / kFrame + 0.5); ++f) {
            world.Tick(kFrame);
            output->Render(block.data(), perFrame);
            // Keeps both channels interleaved, so a sample's index divided by two is its frame.
            out.insert(out.end(), block.begin(), block.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Releases the voice, so a second recording with the same source starts from the beginning
        // and is not mixed with the first.
        source.Stop();
        return out;
    }

    // Written by whichever thread reads the stream, the output's worker included, while the test
    // looks at them.
    std::atomic<int64_t> read{0};
    std::atomic<int64_t> readAhead{0};
};

// Playing for longer than the clip lasts brings out the wrap of a loop, or the silence after a
// single pass.
struct StreamCase {
    const char* name;
    double clipSeconds;
    bool loop;
    double playSeconds;
};

class OpenAlStreamSoundTest : public OpenAlStreamTest, public ::testing::WithParamInterface<StreamCase> {};

// The stream's buffers hold 16384 frames (about a third of a second here), four at a time.
TEST_P(OpenAlStreamSoundTest, AStreamedClipSoundsAsTheSameClipHeldWhole) {
    const StreamCase& c = GetParam();
    const std::vector<float> samples = Noise(c.clipSeconds);
    std::vector<int16_t> shorts;
    // The whole clip is built from samples already rounded to 16 bits, as the stream is a 16-bit
    // one too; otherwise the rounding alone could exceed the tolerance.
    for (float v : samples) shorts.push_back(AudioClip::ToInt16(v));
    AudioClip whole(kRate, shorts);
    AudioClip streamed;
    Stream(streamed, samples);
    AudioSource& source = Source();
    source.loop = c.loop;
    source.clip = &whole;
    const std::vector<float> expected = Record(source, c.playSeconds);
    source.clip = &streamed;
    const std::vector<float> heard = Record(source, c.playSeconds);
    EXPECT_GT(readAhead, 0) << "stretches after the first few are read on the output's worker";
    ASSERT_EQ(heard.size(), expected.size());
    double energy = 0.0;
    // The total size stands for "no difference"; the loop replaces it once, with the first index
    // that differs.
    size_t firstDifference = heard.size();
    for (size_t i = 0; i < heard.size(); ++i) {
        energy += static_cast<double>(expected[i]) * expected[i];
        if (firstDifference == heard.size() && std::abs(heard[i] - expected[i]) > 1e-5f) firstDifference = i;
    }
    // Two silent recordings would match as well, so the reference has to be audible.
    ASSERT_GT(std::sqrt(energy / static_cast<double>(expected.size())), 0.05);
    EXPECT_EQ(firstDifference, heard.size())
        << "differs from the whole clip at frame " << firstDifference / 2;
}

// At 48000 Hz, 0.1 s is 4800 frames, so one 16384-frame buffer wraps the clip more than three
// times. 1.7 s is 81600 frames, beyond the 65536 of four buffers. 1.0 s is 48000 frames and ends
// inside the third buffer.
INSTANTIATE_TEST_SUITE_P(Clips, OpenAlStreamSoundTest,
                         ::testing::Values(StreamCase{"LoopShorterThanABuffer", 0.1, true, 2.0},
                                           StreamCase{"LoopLongerThanTheQueue", 1.7, true, 4.0},
                                           StreamCase{"OnceThenSilent", 1.0, false, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpenAlStreamTest, AStreamIsReadJustAheadOfWhereItPlaysAndSeeksWhereTold) {
    AudioClip streamed;
    Stream(streamed, Noise(30.0));
    AudioSource& source = PlayLooped(streamed);
    RunAndMeasure(1.0, 1.0);
    EXPECT_GE(read, kRate) << "what was played";
    // A stretch the worker was late with is read again on the spot, so some may be read twice.
    EXPECT_LE(read, 2 * (kRate + 5 * 16384)) << "and the queue ahead, never the whole clip";
    EXPECT_NEAR(State(source).offsetSeconds, source.time(), 0.05f);

    // Far outside anything queued, so the old buffers are of no use. The device must report the
    // new place before another tick.
    source.SetTime(20.f);
    EXPECT_NEAR(State(source).offsetSeconds, 20.f, 0.01f);
    EXPECT_GT(RunAndMeasure(0.3, 0.2), 0.1);
    EXPECT_NEAR(State(source).offsetSeconds, source.time(), 0.05f);

    // A seek while held is taken up where the model is when it plays on.
    source.Pause();
    world.Tick(kFrame);
    // The model stays at 5 s while paused, so after one more frame both sides should be near 5.02
    // s and not back at the earlier position.
    source.SetTime(5.f);
    RunAndMeasure(0.2, 0.2);
    EXPECT_FALSE(State(source).playing);
    source.UnPause();
    world.Tick(kFrame);
    EXPECT_TRUE(State(source).playing);
    EXPECT_NEAR(State(source).offsetSeconds, source.time(), 0.05f);
    EXPECT_NEAR(source.time(), 5.f, 0.05f);
}

TEST_F(OpenAlStreamTest, AStreamWhoseQueueRanDryCarriesOnAtTheNextUpdate) {
    AudioClip streamed;
    Stream(streamed, Noise(30.0));
    AudioSource& source = PlayLooped(streamed);
    world.Tick(kFrame);
    // Two seconds mixed without a frame: longer than the queue.
    std::vector<float> block(static_cast<size_t>(2 * kRate) * 2);
    // That is 96000 frames against a queue of 65536, and no tick comes in between to refill it.
    output->Render(block.data(), 2 * kRate);
    EXPECT_FALSE(State(source).playing) << "ran dry";
    // The model still regards the source as playing, so the following ticks have to refill and
    // restart the voice without a new Play.
    EXPECT_GT(RunAndMeasure(0.3, 0.2), 0.1);
    EXPECT_TRUE(State(source).playing);
}

}  // namespace
}  // namespace engine
