#pragma once

#include <cstdint>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// A sound source on a scene object. It keeps the whole playback state (playing, paused, time) and
// advances `time` while it plays (through the AudioSystem); an AudioOutput, when one is set on the
// system, makes it audible.
//
// Clock: a source runs on game time unless `unscaledTime` is set. On game time it plays at its pitch
// times the time scale and holds still while the time scale is 0, so a paused level pauses its
// sounds and the routines that wait for their ends; on real time (music) it goes on whatever the
// time scale.
//
// Play() starts the clip from time() when stopped (0 unless set with SetTime), resumes when paused,
// and restarts from 0 when already playing. A source that is not looping stops by itself at the end
// of its clip; a looping one wraps around. Disabling the component or deactivating its object stops
// it; enabling it plays the clip again when playOnAwake is set.
class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    AudioMixerGroup* outputAudioMixerGroup = nullptr;
    bool playOnAwake = true;
    bool mute = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    int priority = 128;   // 0 most important .. 256 least
    float volume = 1.0f;  // 0 .. 1
    float pitch = 1.0f;
    float panStereo = 0.0f;     // -1 left .. 1 right
    float spatialBlend = 0.0f;  // 0 = 2D .. 1 = fully 3D
    float reverbZoneMix = 1.0f;
    float dopplerLevel = 1.0f;
    float spread = 0.0f;  // degrees
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    bool ignoreListenerVolume = false;
    bool ignoreListenerPause = false;
    bool loop = false;
    // Plays on real time: the time scale neither slows it nor holds it (see the class comment).
    bool unscaledTime = false;

    // Playback position in seconds.
    float time() const { return static_cast<float>(_time); }
    // Moves the playback position (clamped to the clip); while stopped it is where Play() starts.
    void SetTime(float seconds);

    // True while playing; false when stopped or paused.
    bool isPlaying() const { return _state == State::Playing; }
    bool isPaused() const { return _state == State::Paused; }

    void Play();
    void Stop();
    void Pause();
    void UnPause();

    AudioVoiceId voiceId() const { return _voiceId; }
    // The source as an output sees it now.
    AudioVoice Voice() const;
    // Volume after mute, mixer groups and the listener volume.
    float EffectiveGain() const;
    // The pitch it is heard at: its pitch, times the time scale on game time (never below 0).
    float EffectivePitch() const;
    // Held still by its clock: on game time while the time scale is 0.
    bool HeldByTimeScale() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    // Advances playback by `gameSeconds` of game time or `realSeconds` of real time, by its clock.
    // Skipped on the frame the source started, so after n frames a source has played exactly n
    // frame times.
    void Advance(float gameSeconds, float realSeconds, int64_t frame);
    void StopInternal();

    State _state = State::Stopped;
    double _time = 0.0;  // double: frame steps add up without drifting behind routine waits
    const AudioClip* _playingClip = nullptr;
    int64_t _startFrame = -1;
    AudioVoiceId _voiceId;
};

}  // namespace engine
