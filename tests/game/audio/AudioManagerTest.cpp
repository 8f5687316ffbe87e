/*
 * Drives the audio manager through its event channels and watches the result in the mixer, the
 * emitter pool and the log. Effects get numbered keys that work until their sounds end or are
 * stopped, and their emitters then return to the pool. Music has one current emitter instead,
 * answers with the Invalid key, and fades from track to track. Run moves the world forward, so
 * most tests are timelines whose steps add up.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/game/audio/AudioRigFixture.h"

namespace kitefight {
namespace {

using testing::AudioRigFixture;

class AudioManagerTest : public AudioRigFixture {};

struct VolumeCase {
    const char* name;
    float normalised;
    float decibels;
};

// Combines the audio rig with a parameter, so each volume case runs against a freshly built rig.
class AudioManagerVolumeTest : public AudioManagerTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioManagerVolumeTest, AnnouncedVolumesSetTheMixerInDecibels) {
    musicVolume->RaiseEvent(GetParam().normalised);
    sfxVolume->RaiseEvent(GetParam().normalised);
    // 99 is none of the expected levels, so a value that was not written cannot pass for a result.
    float music = 99.f, sfx = 99.f;
    ASSERT_TRUE(mixer->GetFloat("MusicVolume", music));
    ASSERT_TRUE(mixer->GetFloat("SFXVolume", sfx));
    // The scale is linear in decibels: (normalised - 1) * 80. So 0.5 gives -40, 0 gives -80, and
    // 1.25 gives +20 without being clamped. GetGroupVolume goes the other way: -40 / 80 + 1 = 0.5.
    EXPECT_NEAR(music, GetParam().decibels, 1e-4f);
    EXPECT_NEAR(sfx, GetParam().decibels, 1e-4f);
    EXPECT_NEAR(manager->GetGroupVolume("MusicVolume"), GetParam().normalised, 1e-5f);
    EXPECT_FLOAT_EQ(manager->musicVolume(), GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(Levels, AudioManagerVolumeTest,
                         ::testing::Values(VolumeCase{"Full", 1.f, 0.f}, VolumeCase{"Half", 0.5f, -40.f},
                                           VolumeCase{"Off", 0.f, -80.f},
                                           VolumeCase{"AboveFull", 1.25f, 20.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, AMissingMixerParameterIsReportedAndChangesNothing) {
    manager->SetGroupVolume("VoiceVolume", 0.5f);
    EXPECT_EQ(manager->GetGroupVolume("VoiceVolume"), 0.f);
    // Two reports, one from the set and one from the get; the get then falls back to 0.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "The AudioMixer parameter was not found"), 2);
}

TEST_F(AudioManagerTest, SubscribesSevenHandlersOnceAndLetsGoOnDestruction) {
    // Reads the live handler lists on every call: three on the effects channel, two on the music
    // channel and one for each volume, 7 in all.
    auto count = [&] {
        return sfxChannel->OnAudioCuePlayRequested.size() + sfxChannel->OnAudioCueStopRequested.size() +
               sfxChannel->OnAudioCueFinishRequested.size() + musicChannel->OnAudioCuePlayRequested.size() +
               musicChannel->OnAudioCueStopRequested.size() + musicVolume->OnEventRaised.size() +
               sfxVolume->OnEventRaised.size();
    };
    EXPECT_EQ(count(), 7u);
    EXPECT_TRUE(musicChannel->OnAudioCueFinishRequested.empty());
    manager->SetEnabled(false);
    manager->SetEnabled(true);
    EXPECT_EQ(count(), 7u) << "switching it off and on neither drops nor doubles them";
    engine::Destroy(manager->gameObject());
    // The object's removal is checked after a frame has run, so the handlers are given that frame
    // to let go.
    Run(kFrame);
    EXPECT_EQ(count(), 0u);
}

TEST_F(AudioManagerTest, ATwoClipEffectSoundsBothClipsUnderOneKey) {
    AudioCueSO& cue = SilentCue("Chord", {1.f, 2.f});
    const AudioCueKey key = sfxChannel->RaisePlayEvent(&cue, sfxConfig, {});
    EXPECT_EQ(key.Value, 0);
    EXPECT_EQ(key.AudioCue, &cue);
    // One emitter per clip, both held by the one key.
    EXPECT_EQ(BusyEmitters(), 2u);
    EXPECT_EQ(sfxChannel->RaisePlayEvent(&cue, sfxConfig, {}).Value, 1) << "keys are never reused";
    // Four emitters are busy by now. At 1.05 s the two 1 s clips have ended and the two 2 s clips
    // still play; at 2.05 s those have ended as well.
    Run(1.05);
    EXPECT_EQ(BusyEmitters(), 2u) << "each emitter goes back at the end of its own clip";
    Run(1.0);
    EXPECT_EQ(BusyEmitters(), 0u);
    EXPECT_EQ(pool->Available.size(), 10u);
}

TEST_F(AudioManagerTest, ElevenEffectsAtOnceLeaveElevenEmittersInThePool) {
    AudioCueSO& cue = SilentCue("Hit", {0.5f});
    for (int i = 0; i < 11; ++i) sfxChannel->RaisePlayEvent(&cue, sfxConfig, {});
    EXPECT_EQ(BusyEmitters(), 11u);
    Run(0.6);
    // The test above ends with ten emitters in the pool. The eleventh, needed here for the
    // overlap, is kept afterwards and not thrown away.
    EXPECT_EQ(pool->Available.size(), 11u);
}

TEST_F(AudioManagerTest, AKeyWhoseSoundsEndedIsNoLongerServed) {
    AudioCueSO& first = SilentCue("First", {0.5f});
    AudioCueSO& loop = SilentCue("Loop", {2.f}, true);
    const AudioCueKey ended = sfxChannel->RaisePlayEvent(&first, sfxConfig, {});
    Run(0.6);
    // The same emitter now serves another request.
    const AudioCueKey playing = sfxChannel->RaisePlayEvent(&loop, sfxConfig, {});
    // The emitter is busy again, but under a new key. The old key must not reach it, or it would
    // cut off a sound that belongs to someone else.
    EXPECT_FALSE(sfxChannel->RaiseStopEvent(ended));
    EXPECT_FALSE(sfxChannel->RaiseFinishEvent(ended));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning,
                        "Finishing an AudioCue was requested, but the AudioCue was not found."),
              1);
    EXPECT_EQ(BusyEmitters(), 1u) << "the other request's sound plays on";
    EXPECT_TRUE(sfxChannel->RaiseStopEvent(playing));
    EXPECT_EQ(BusyEmitters(), 0u);
    EXPECT_FALSE(sfxChannel->RaiseStopEvent(playing)) << "a stopped key is gone";
}

TEST_F(AudioManagerTest, StoppingAPartlyEndedRequestLeavesTheEmitterItGaveBackAlone) {
    AudioCueSO& pair = SilentCue("Pair", {1.f, 3.f});
    AudioCueSO& other = SilentCue("Other", {5.f});
    const AudioCueKey key = sfxChannel->RaisePlayEvent(&pair, sfxConfig, {});
    Run(1.1);
    // Starts at 1.1 s and lasts 5 s, so it ends at 6.1 s. The checks below fall on either side of
    // that, at 5.9 s and 6.2 s.
    sfxChannel->RaisePlayEvent(&other, sfxConfig, {});  // takes the emitter the short clip gave back
    EXPECT_EQ(BusyEmitters(), 2u);
    EXPECT_TRUE(sfxChannel->RaiseStopEvent(key));
    EXPECT_EQ(BusyEmitters(), 1u) << "only the long clip stopped";
    Run(4.8);
    EXPECT_EQ(BusyEmitters(), 1u) << "the other request's sound plays to its end";
    Run(0.3);
    EXPECT_EQ(BusyEmitters(), 0u);
}

TEST_F(AudioManagerTest, AFinishedLoopingEffectEndsAfterItsPassAndItsKeyGoes) {
    AudioCueSO& loop = SilentCue("Loop", {2.f}, true);
    const AudioCueKey key = sfxChannel->RaisePlayEvent(&loop, sfxConfig, {});
    Run(0.5);
    EXPECT_TRUE(sfxChannel->RaiseFinishEvent(key));
    // Finishing lets the current pass play out, so the key is still known and a second finish is
    // accepted.
    EXPECT_TRUE(sfxChannel->RaiseFinishEvent(key)) << "the entry stays until the sound ends";
    // The pass is 2 s long: 0.5 + 1.4 = 1.9 s is just before its end, and 0.2 s more is just after
    // it.
    Run(1.4);
    EXPECT_EQ(BusyEmitters(), 1u);
    Run(0.2);
    EXPECT_EQ(BusyEmitters(), 0u);
    EXPECT_FALSE(sfxChannel->RaiseStopEvent(key));
}

TEST_F(AudioManagerTest, AFinishOnTheMusicChannelFindsNoHandler) {
    EXPECT_FALSE(musicChannel->RaiseFinishEvent(AudioCueKey::Invalid));
    EXPECT_EQ(
        log.Count(
            engine::LogLevel::Warning,
            "An AudioCue finish event was requested, but nobody picked it up. Check why there is no "
            "AudioManager already loaded, and make sure it's listening on this AudioCue Event channel."),
        1);
}

TEST_F(AudioManagerTest, RequestingThePlayingMusicAgainChangesNothing) {
    AudioCueSO& track = SilentCue("Track", {60.f});
    // Invalid is the normal answer for music, not a refusal: the track does start, as the emitter
    // below shows.
    EXPECT_EQ(musicChannel->RaisePlayEvent(&track, musicConfig, {}), AudioCueKey::Invalid);
    Run(3.0);
    SoundEmitter* music = manager->musicSoundEmitter();
    ASSERT_NE(music, nullptr);
    const float time = music->audioSource()->time();
    EXPECT_EQ(musicChannel->RaisePlayEvent(&track, musicConfig, {}), AudioCueKey::Invalid);
    EXPECT_EQ(manager->musicSoundEmitter(), music);
    // Exact equality holds because no frame runs between the two readings.
    EXPECT_EQ(music->audioSource()->time(), time) << "not restarted";
    Run(0.5);
    EXPECT_NEAR(music->audioSource()->volume, musicConfig->Volume, 1e-5f) << "not faded";
    EXPECT_EQ(BusyEmitters(), 1u);
}

TEST_F(AudioManagerTest, ANewTrackStartsAtTheOldTracksTimeAndTheOldOneGoesAfterItsFade) {
    AudioCueSO& oldTrack = SilentCue("Old", {60.f});
    AudioCueSO& newTrack = SilentCue("New", {45.f});
    musicChannel->RaisePlayEvent(&oldTrack, musicConfig, {});
    SoundEmitter* old = manager->musicSoundEmitter();
    Run(37.5);
    musicChannel->RaisePlayEvent(&newTrack, musicConfig, {});
    SoundEmitter* next = manager->musicSoundEmitter();
    ASSERT_NE(next, old);
    // The new track is 45 s long, so the old track's 37.5 s is still a valid place to start.
    EXPECT_NEAR(next->audioSource()->time(), 37.5f, 0.02f);
    Run(1.0);
    EXPECT_NEAR(next->audioSource()->volume, musicConfig->Volume, 1e-5f);
    // The fades differ in length: the new track is at full volume after 1 s, while the old one
    // needs 2 s to go silent.
    EXPECT_GT(old->audioSource()->volume, 0.f) << "the old track still fades in the second second";
    EXPECT_EQ(BusyEmitters(), 2u);
    // This brings the time since the change to 2.05 s, just past the old track's fade.
    Run(1.05);
    EXPECT_EQ(BusyEmitters(), 1u);
    EXPECT_TRUE(pool->IsAvailable(old));
}

TEST_F(AudioManagerTest, AfterAStopTheNextTrackStartsFromItsBeginning) {
    AudioCueSO& oldTrack = SilentCue("Old", {60.f});
    AudioCueSO& newTrack = SilentCue("New", {45.f});
    musicChannel->RaisePlayEvent(&oldTrack, musicConfig, {});
    Run(10.0);
    // Music has no key of its own, so the stop goes out with Invalid and applies to whatever track
    // is playing.
    EXPECT_TRUE(musicChannel->RaiseStopEvent(AudioCueKey::Invalid));
    EXPECT_FALSE(musicChannel->RaiseStopEvent(AudioCueKey::Invalid)) << "nothing plays any more";
    musicChannel->RaisePlayEvent(&newTrack, musicConfig, {});
    // A stop leaves no playing track to take the time from, so the new one starts at 0 and not at
    // 10 s.
    EXPECT_EQ(manager->musicSoundEmitter()->audioSource()->time(), 0.f);
    EXPECT_EQ(BusyEmitters(), 1u) << "the stopped track's emitter went back";
}

TEST_F(AudioManagerTest, APausedLevelHoldsTheEffectsAndNotTheMusic) {
    AudioCueSO& track = SilentCue("Track", {60.f});
    AudioCueSO& fight = SilentCue("Fight", {4.f});
    musicChannel->RaisePlayEvent(&track, musicConfig, {});
    sfxChannel->RaisePlayEvent(&fight, sfxConfig, {});
    Run(1.0);
    engine::Time::SetTimeScale(0.f);
    // With the time scale at 0 the music still moves from 1 s to 6 s, while the 4 s effect stays
    // held at 1 s.
    Run(5.0);
    EXPECT_NEAR(manager->musicSoundEmitter()->audioSource()->time(), 6.f, 0.05f);
    EXPECT_EQ(BusyEmitters(), 2u) << "the fight sound waits with the level";
    engine::Time::SetTimeScale(1.f);
    // The effect had 3 s left when it was held, so 3.1 s at normal speed takes it past its end.
    Run(3.1);
    EXPECT_EQ(BusyEmitters(), 1u);
}

}  // namespace
}  // namespace kitefight
