/*
 * Follows one emitter from the pool through effects, loops and music fades, and notes the time at
 * which it signals that it has finished. The signal's handler writes to signalledAt, which starts
 * at -1, so a negative value means that no signal has come. Tests start a silent clip, run the
 * clock to just before and just after an expected moment, and compare. A recording output device
 * shows what a voice looks like at the instant it starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioOutput.h"
#include "tests/game/audio/AudioRigFixture.h"

namespace kitefight {
namespace {

using testing::AudioRigFixture;

class SoundEmitterTest : public AudioRigFixture {
protected:
    void SetUp() override {
        // The base comes first because it finds the pool and builds the manager that fills it.
        AudioRigFixture::SetUp();
        emitter = pool->Request();
        emitter->OnSoundFinishedPlaying.Add(this,
                                            [this](SoundEmitter*) { signalledAt = engine::Time::time(); });
    }
    void TearDown() override {
        // The handler writes to a member of this class, which is destroyed before the base's
        // world, so it is taken off while both still exist.
        emitter->OnSoundFinishedPlaying.Remove(this);
        AudioRigFixture::TearDown();
    }
    engine::AudioClip& Clip(float seconds) {
        // The counter gives each clip of a test its own name in the registry: clip1, clip2 and so
        // on.
        auto& clip = world.assets().Create<engine::AudioClip>("clip" + std::to_string(++clips));
        clip.SetSilence(seconds, 600);
        return clip;
    }

    SoundEmitter* emitter = nullptr;
    double signalledAt = -1.0;
    int clips = 0;
};

TEST_F(SoundEmitterTest, FinishOnALoopingEmitterSignalsAtTheEndOfItsPassAndPlaysNoOther) {
    emitter->PlayAudioClip(&Clip(10.f), sfxConfig, true, {});
    Run(3.0);
    const double finishedAt = engine::Time::time();
    emitter->Finish();
    EXPECT_FALSE(emitter->IsLooping());
    // The clip is 3 s into its 10 s pass. This run stops at 9.9 s, and the next 0.2 s carries it
    // over the end, 7 s after Finish.
    Run(6.9);
    EXPECT_LT(signalledAt, 0.0) << "not before the pass ends";
    EXPECT_TRUE(emitter->IsPlaying());
    Run(0.2);
    EXPECT_NEAR(signalledAt - finishedAt, 7.0, 0.05);
    Run(1.0);
    EXPECT_FALSE(emitter->IsPlaying()) << "no second pass";
}

TEST_F(SoundEmitterTest, AnEffectSignalsAfterItsClipAndAReturnedOneNever) {
    emitter->PlayAudioClip(&Clip(0.5f), sfxConfig, false, {});
    Run(0.55);
    // The clock was reset in SetUp and did not tick before the play call, so the signal's time is
    // also the clip's playing time.
    EXPECT_NEAR(signalledAt, 0.5, 0.02);

    // Back to the no-signal value, or the first clip's time would hide whether the second one
    // signals.
    signalledAt = -1.0;
    emitter->PlayAudioClip(&Clip(0.5f), sfxConfig, false, {});
    pool->Return(emitter);
    Run(1.0);
    EXPECT_LT(signalledAt, 0.0) << "the pending end went with the return";
}

// The expected time equals the start time up to and including the clip's 40 s. A start at 41 s
// lies beyond the end and falls back to 0.
struct FadeInCase {
    const char* name;
    float startTime;
    float expectedTime;
};

class SoundEmitterFadeInTest : public SoundEmitterTest, public ::testing::WithParamInterface<FadeInCase> {};

TEST_P(SoundEmitterFadeInTest, StartsAtTheStartTimeWhenTheClipIsLongEnough) {
    emitter->FadeMusicIn(&Clip(40.f), musicConfig, 1.f, GetParam().startTime);
    EXPECT_NEAR(emitter->audioSource()->time(), GetParam().expectedTime, 1e-3f);
    EXPECT_TRUE(emitter->IsLooping());
    EXPECT_EQ(emitter->audioSource()->volume, 0.f);
    Run(1.0);
    // The fade lasts 1 s, so after this run the volume has climbed from 0 to the configuration's
    // own level, not to 1.
    EXPECT_NEAR(emitter->audioSource()->volume, musicConfig->Volume, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(StartTimes, SoundEmitterFadeInTest,
                         ::testing::Values(FadeInCase{"Within", 37.5f, 37.5f},
                                           FadeInCase{"AtTheEnd", 40.f, 40.f},
                                           FadeInCase{"BeyondTheClip", 41.f, 0.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a device is told when a sound starts.
struct StartRecorder : engine::AudioOutput {
    // The voice is copied, so the record keeps the values of the start while the fade goes on
    // changing the source.
    void Start(engine::AudioVoiceId, const engine::AudioVoice& voice) override { starts.push_back(voice); }
    void Update(engine::AudioVoiceId, const engine::AudioVoice&) override {}
    void Seek(engine::AudioVoiceId, float) override { ++seeks; }
    void Stop(engine::AudioVoiceId) override {}
    std::vector<engine::AudioVoice> starts;
    int seeks = 0;
};

TEST_F(SoundEmitterTest, MusicStartsSilentAtItsStartTimeOnRealTime) {
    StartRecorder device;
    audio.SetOutput(&device);
    emitter->FadeMusicIn(&Clip(40.f), musicConfig, 1.f, 12.f);
    // The device is a local, so the audio system has to let go of it before the test returns, even
    // when the ASSERT below ends it early.
    audio.SetOutput(nullptr);
    ASSERT_EQ(device.starts.size(), 1u);
    EXPECT_EQ(device.starts[0].gain, 0.f) << "not one frame at full volume";
    EXPECT_NEAR(device.starts[0].time, 12.f, 1e-4f);
    // The start time has to arrive with Start itself. Starting at 0 and seeking to 12 s afterwards
    // would be counted here.
    EXPECT_EQ(device.seeks, 0);
    EXPECT_TRUE(emitter->audioSource()->unscaledTime);
    emitter->PlayAudioClip(&Clip(1.f), sfxConfig, false, {});
    EXPECT_FALSE(emitter->audioSource()->unscaledTime) << "an effect on the same emitter is on game time";
}

TEST_F(SoundEmitterTest, FadeOutHandsBackThePositionAndSignalsWhenSilent) {
    emitter->FadeMusicIn(&Clip(40.f), musicConfig, 1.f, 5.f);
    Run(1.0);
    // The music began at 5 s and ran for 1 s, so the position handed back is 6 s.
    EXPECT_NEAR(emitter->FadeMusicOut(2.f), 6.f, 0.02f);
    // The fade takes 2 s: at 1.9 s there is still some volume and no signal, and at 2.1 s both
    // have changed.
    Run(1.9);
    EXPECT_LT(signalledAt, 0.0);
    EXPECT_GT(emitter->audioSource()->volume, 0.f);
    Run(0.2);
    EXPECT_GT(signalledAt, 0.0);
    EXPECT_EQ(emitter->audioSource()->volume, 0.f);
}

}  // namespace
}  // namespace kitefight
