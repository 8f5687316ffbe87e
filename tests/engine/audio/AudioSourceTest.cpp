/*
 * Plays sources in a ticking world and compares two views of them: what the source says of itself,
 * and what the audio system tells an output device. Starting, seeking and stopping reach the
 * output at once, while gain, pitch and the paused state follow with each tick. The recorder below
 * turns the first kind into short event strings and keeps the latest voice for the second. Time
 * moves only through Tick, in steps of 1/60 s, so expected positions are frame counts divided by
 * 60.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenService.h"
#include "tests/support/FreshServices.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Records what the model tells an output device.
class RecordingOutput : public AudioOutput {
public:
    void Start(AudioVoiceId, const AudioVoice& voice) override {
        events.push_back("start@" + Seconds(voice.time));
        // Kept apart from the events, whose text gives only the position.
        startedPaused.push_back(voice.paused);
    }
    void Update(AudioVoiceId, const AudioVoice& voice) override {
        ++updates;
        last = voice;
    }
    void Seek(AudioVoiceId, float seconds) override { events.push_back("seek@" + Seconds(seconds)); }
    void Stop(AudioVoiceId) override { events.push_back("stop"); }

    // Whole tenths of a second as text: 0.5 s becomes 5 and 1 s becomes 10. Adding 0.5 rounds to
    // the nearest tenth, which hides the small float error of a time summed over frames.
    static std::string Seconds(float s) { return std::to_string(static_cast<int>(s * 10.f + 0.5f)); }

    std::vector<std::string> events;
    std::vector<bool> startedPaused;
    int updates = 0;
    // The voice of whichever source was updated last, so it is only clear whose it is while a
    // single source is sounding.
    AudioVoice last;
};

class AudioSourceTest : public testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("Audio", [](Scene&) {});
        scene = world.scenes().LoadSceneNow("Audio");
        system.SetOutput(&output);
        // 600 samples at 600 a second. A clip of exactly 1 s ends after 60 ticks.
        clip.SetSilence(1.0f, 600);  // 1 s
        object = &scene->CreateObject("Speaker");
        source = &object->AddComponent<AudioSource>();
        source->clip = &clip;
        // Nothing sounds until a test calls Play, which keeps the event lists free of a start the
        // test did not ask for.
        source->playOnAwake = false;
    }
    // The recorder is a member of this fixture and is destroyed before the services of the base
    // class, so the system must let go of it first.
    void TearDown() override { system.SetOutput(nullptr); }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }

    AudioSystem& system = services.audio;
    RecordingOutput output;
    AudioClip clip;
    Scene* scene = nullptr;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlayingAdvancesTimeByGameTimeFromTheNextFrame) {
    Tick(1);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 30 / 60 = 0.5 s: the first tick after Play already counts in full.
    Tick(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f);
    Time::SetTimeScale(0.f);
    Tick(30);
    EXPECT_NEAR(source->time(), 0.5f, 1e-4f) << "paused game time holds the sound";
    Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, OnGameTimeTheTimeScaleSlowsAndHoldsTheSoundOnRealTimeItDoesNot) {
    source->loop = true;
    Tick(1);
    source->Play();
    Time::SetTimeScale(0.5f);
    // 30 frames at half speed move the sound by 0.25 s.
    Tick(30);
    EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
    EXPECT_NEAR(output.last.pitch, 0.5f, 1e-6f) << "heard at the pace it advances";
    Time::SetTimeScale(0.f);
    Tick(1);
    EXPECT_TRUE(output.last.paused) << "the device holds it too";

    source->unscaledTime = true;
    // The time scale is still 0, yet the source now goes on by 30 real frames: 0.25 + 0.5 = 0.75
    // s.
    Tick(30);
    EXPECT_NEAR(source->time(), 0.75f, 1e-4f);
    EXPECT_FALSE(output.last.paused);
    EXPECT_EQ(output.last.pitch, 1.f);
    Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, ASuspendedSystemHoldsEverySourceWhereItIs) {
    Tick(1);
    source->Play();
    Tick(6);
    system.SetSuspended(true);
    Tick(30);
    EXPECT_NEAR(source->time(), 6.f / 60.f, 1e-4f);
    system.SetSuspended(false);
    // The 30 suspended frames are not made up for: 6 frames before and 6 after give 12 / 60 = 0.2
    // s.
    Tick(6);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
}

TEST_F(AudioSourceTest, AnOutputSetLateTakesOverTheSoundsUnderWayWhereTheModelHasThem) {
    system.SetOutput(nullptr);
    output.events.clear();
    source->loop = true;
    Tick(1);
    source->Play();
    AudioSource& held = object->AddComponent<AudioSource>();
    held.clip = &clip;
    held.playOnAwake = false;
    held.Play();
    // Paused before any tick, so it stays at 0 while the looping source moves on to 0.5 s.
    held.Pause();
    Tick(30);  // half a second heard by nobody: no device yet
    // Local to this test, so the system has to be given another output before the body ends;
    // TearDown runs only after this object is gone.
    RecordingOutput late;
    system.SetOutput(&late);
    EXPECT_EQ(late.events, (std::vector<std::string>{"start@5", "start@0"})) << "from where each is";
    EXPECT_EQ(late.startedPaused, (std::vector<bool>{false, true})) << "a paused one stays paused";
    Tick(1);
    // Two updates for one tick, as the paused voice is reported too.
    EXPECT_EQ(late.updates, 2) << "then followed frame by frame";

    // Moving on to another output lets the first one go; leaving for none stops them too.
    system.SetOutput(&output);
    EXPECT_EQ(late.events, (std::vector<std::string>{"start@5", "start@0", "stop", "stop"}));
    // One more frame has passed, but 31 / 60 is about 0.517 s and still records as 5.
    EXPECT_EQ(output.events, (std::vector<std::string>{"start@5", "start@0"}));
    system.SetOutput(&output);
    EXPECT_EQ(output.events.size(), 2u) << "the same output again changes nothing";
    system.SetOutput(nullptr);
    EXPECT_EQ(output.events, (std::vector<std::string>{"start@5", "start@0", "stop", "stop"}));
}

TEST_F(AudioSourceTest, NonLoopingSourceStopsAtTheEndOfItsClip) {
    source->Play();
    Tick(59);
    EXPECT_TRUE(source->isPlaying());
    // The 60th frame reaches the end of the clip. The source then goes back to 0 and its voice is
    // dropped, so a later Play would start from the beginning.
    Tick(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(system.soundingCount(), 0u);
    EXPECT_EQ(output.events, (std::vector<std::string>{"start@0", "stop"}));
}

TEST_F(AudioSourceTest, LoopingSourceWrapsAround) {
    source->loop = true;
    source->Play();
    Tick(75);
    EXPECT_TRUE(source->isPlaying());
    // 75 frames are 1.25 s; the part beyond the 1 s clip carries over as 0.25 s instead of being
    // cut to 0.
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
}

TEST_F(AudioSourceTest, PauseHoldsAndPlayOrUnPauseResume) {
    source->Play();
    Tick(12);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Tick(12);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    EXPECT_TRUE(output.last.paused);
    // On a paused source Play resumes where it was: 0.2 s plus 6 frames makes 0.3 s. On one
    // already playing it restarts, as the SetTime test shows.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    Tick(6);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    source->Stop();
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_FALSE(source->isPaused());
}

TEST_F(AudioSourceTest, SetTimeWhileStoppedIsWherePlayStartsAndSeeksWhilePlaying) {
    source->SetTime(0.5f);
    source->Play();
    EXPECT_EQ(source->time(), 0.5f);
    source->SetTime(5.f);
    EXPECT_EQ(source->time(), 1.f) << "clamped to the clip";
    source->SetTime(0.2f);
    source->Play();  // restarts a playing source
    EXPECT_EQ(source->time(), 0.f);
    // The first SetTime leaves no event, since a stopped source has no voice to seek; it shows
    // only as the start at 0.5 s. The restart is a stop followed by a new start, not a seek to 0.
    EXPECT_EQ(output.events, (std::vector<std::string>{"start@5", "seek@10", "seek@2", "stop", "start@0"}));
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsTheSource) {
    source->Play();
    Tick(3);
    // No tick follows, so the stop has to happen within this call.
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(system.soundingCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject& other = scene->CreateObject("Jingle");
    // Inactive while the component is added, so that the clip is in place when the source is first
    // enabled. playOnAwake is left at its default, which is on.
    other.SetActive(false);
    auto& jingle = other.AddComponent<AudioSource>();
    jingle.clip = &clip;
    other.SetActive(true);
    EXPECT_TRUE(jingle.isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutClipOrWhileDisabledDoesNothing) {
    CaptureSink log;
    source->clip = nullptr;
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // A missing clip is passed over silently, while playing a disabled source, further down, logs
    // a warning.
    EXPECT_TRUE(log.lines().empty());
    source->clip = &clip;
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "AudioSource on 'Speaker' cannot play while it is disabled or inactive."),
              1);
}

TEST_F(AudioSourceTest, AssigningAnotherClipEndsTheSoundingOne) {
    AudioClip other;
    other.SetSilence(3.f);
    source->Play();
    Tick(2);
    // Only a few of the clip's 60 frames have gone by and the new clip is longer, so the stop
    // comes from the change of clip and not from reaching an end.
    source->clip = &other;
    Tick(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OutputHearsGainThroughMixerGroupsMuteAndListener) {
    AudioMixer mixer;
    AudioMixerGroup& music = mixer.AddGroup("Music");
    mixer.ExposeVolume("MusicVolume", music);
    mixer.SetFloat("MusicVolume", -6.0206f);
    source->outputAudioMixerGroup = &music;
    source->volume = 0.8f;
    source->Play();
    Tick(2);
    // The source's 0.8 times the group's 0.5 (-6.0206 dB) is 0.4. The listener's 0.5 then brings
    // it to 0.2, ignoring the listener restores 0.4, and mute overrides all of it with 0.
    EXPECT_NEAR(output.last.gain, 0.4f, 1e-4f);
    AudioListener::SetVolume(0.5f);
    Tick(1);
    EXPECT_NEAR(output.last.gain, 0.2f, 1e-4f);
    source->ignoreListenerVolume = true;
    Tick(1);
    EXPECT_NEAR(output.last.gain, 0.4f, 1e-4f);
    source->mute = true;
    Tick(1);
    EXPECT_EQ(output.last.gain, 0.f);
    AudioListener::SetVolume(1.f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    GameObject& other = scene->CreateObject("Menu");
    auto& menu = other.AddComponent<AudioSource>();
    menu.clip = &clip;
    menu.ignoreListenerPause = true;
    source->Play();
    menu.Play();
    AudioListener::SetPause(true);
    Tick(30);
    AudioListener::SetPause(false);
    // Releasing the pause moves nothing by itself, and no tick has run since. The held source is
    // still at 0, while the other has had its 30 frames.
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_NEAR(menu.time(), 0.5f, 1e-4f);
}

TEST_F(AudioSourceTest, DoFadeTweensTheVolume) {
    source->volume = 0.f;
    source->Play();
    DoFade(*source, 1.f, 0.5f).SetEase(Ease::Linear);
    // Twice as long as the fade, so the volume must also stay at its target once the tween is
    // over.
    Tick(60);
    EXPECT_FLOAT_EQ(source->volume, 1.f);
}

}  // namespace
}  // namespace engine
