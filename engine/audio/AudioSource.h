#pragma once

#include <cstdint>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;

// A sound source on a scene object. It keeps the whole playback state (playing, paused, time) and
// advances `time` in game time while it plays (through the AudioSystem); an AudioOutput, when one
// is set on the system, makes it audible.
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

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    enum class State { Stopped, Playing, Paused };

    // Advances playback by `seconds` of game time. Skipped on the frame the source started, so
    // after n frames a source has played exactly n frame times.
    void Advance(float seconds, int64_t frame);
    void StopInternal();

    State _state = State::Stopped;
    double _time = 0.0;  // double: frame steps add up without drifting behind routine waits
    const AudioClip* _playingClip = nullptr;
    int64_t _startFrame = -1;
    AudioVoiceId _voiceId;
};

}  // namespace engine
