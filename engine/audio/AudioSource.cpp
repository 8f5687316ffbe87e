/*
 * Runs a source through its stopped, playing and paused states and reports changes to the output,
 * if there is one. Play() registers the source with the AudioSystem, whose steps call Advance() to
 * move the position, and StopInternal() unregisters it. Settings are read afresh whenever Voice()
 * builds a snapshot, so a changed volume or position reaches the output with the next update.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
AudioVoiceId NextVoiceId() {
    static AudioVoiceId next = 0;
    return ++next;
}

AudioOutput* OutputOrNull() { return AudioSystem::HasCurrent() ? AudioSystem::Current().output() : nullptr; }
}  // namespace

AudioSource::AudioSource() : _voiceId(NextVoiceId()) {}

AudioSource::~AudioSource() {
    if (_state != State::Stopped) StopInternal();
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    // Infinity and NaN become 0. Without a clip the length is 0, so assign the clip before
    // seeking.
    _time = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, length) : 0.0f;
    if (_state == State::Stopped) return;
    if (AudioOutput* output = OutputOrNull()) output->Seek(_voiceId, time());
}

void AudioSource::Play() {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '{}' cannot play while it is disabled or inactive.", gameObject().name);
        return;
    }
    // Resuming needs the same clip; a paused source given another clip falls through and starts
    // that one from 0.
    if (_state == State::Paused && _playingClip == clip) {
        UnPause();
        return;
    }
    if (_state != State::Stopped) {
        StopInternal();
        _time = 0.0;
    }
    // The clip may have changed since SetTime, so the start position is fitted to the one about to
    // play.
    _time = std::clamp(_time, 0.0, static_cast<double>(clip->length()));
    _state = State::Playing;
    _playingClip = clip;
    _startFrame = Time::frameCount();
    if (AudioSystem::HasCurrent()) AudioSystem::Current().Register(*this);
    if (AudioOutput* output = OutputOrNull()) output->Start(_voiceId, Voice());
}

void AudioSource::Stop() {
    if (_state != State::Stopped) StopInternal();
    _time = 0.0;
}

// Leaves the position alone; Stop() and Play() reset it themselves. The state changes first, so
// the source already counts as stopped when the system and the output are told.
void AudioSource::StopInternal() {
    _state = State::Stopped;
    _playingClip = nullptr;
    if (AudioSystem::HasCurrent()) AudioSystem::Current().Unregister(*this);
    if (AudioOutput* output = OutputOrNull()) output->Stop(_voiceId);
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    // Sent at once, so the output need not wait for the next step to hold the sound.
    if (AudioOutput* output = OutputOrNull()) output->Update(_voiceId, Voice());
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    if (AudioOutput* output = OutputOrNull()) output->Update(_voiceId, Voice());
}

float AudioSource::EffectiveGain() const {
    if (mute) return 0.0f;
    float gain = std::clamp(volume, 0.0f, 1.0f);
    if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->Gain();
    if (!ignoreListenerVolume) gain *= AudioListener::volume();
    return gain;
}

AudioVoice AudioSource::Voice() const {
    AudioVoice voice;
    // The playing clip wins over a newly assigned one until Advance() notices the change and stops
    // the source.
    voice.clip = _playingClip ? _playingClip : clip;
    voice.time = time();
    voice.loop = loop;
    voice.paused =
        _state == State::Paused || (AudioListener::pause() && !ignoreListenerPause) || HeldByTimeScale();
    voice.gain = EffectiveGain();
    voice.pitch = EffectivePitch();
    voice.panStereo = std::clamp(panStereo, -1.0f, 1.0f);
    voice.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
    voice.position = transform().position();
    voice.rolloffMode = rolloffMode;
    voice.minDistance = minDistance;
    voice.maxDistance = maxDistance;
    voice.dopplerLevel = dopplerLevel;
    voice.spread = spread;
    voice.priority = std::clamp(priority, 0, 256);
    return voice;
}

float AudioSource::EffectivePitch() const {
    // A negative pitch counts as 0: the source stays in the playing state but its position does
    // not move.
    const float own = std::max(pitch, 0.0f);
    return unscaledTime ? own : own * Time::timeScale();
}

bool AudioSource::HeldByTimeScale() const { return !unscaledTime && Time::timeScale() <= 0.0f; }

void AudioSource::Advance(float gameSeconds, float realSeconds, int64_t frame) {
    if (_state != State::Playing) return;
    // Assigning another clip to a sounding source ends the old sound.
    if (clip != _playingClip) {
        Stop();
        return;
    }
    // A source started in frame 10 first moves in frame 11. A negative frame number turns this
    // check off.
    if (frame >= 0 && frame == _startFrame) return;
    if (AudioListener::pause() && !ignoreListenerPause) return;
    const double length = _playingClip->length();
    const float seconds = unscaledTime ? realSeconds : gameSeconds;
    // Uses the plain pitch, not EffectivePitch(), because game seconds already carry the time
    // scale and it would count twice.
    _time += static_cast<double>(seconds) * std::max(pitch, 0.0f);
    // The same tolerance as timed routines, so a routine waiting the clip's length and the clip's
    // end fall on the same frame.
    if (_time < length - 1e-6) return;
    if (loop && length > 0.0) {
        // The overshoot is kept: at 2.05 s in a 2 s clip, playback goes on from 0.05 s. A position
        // within the tolerance below the end is not wrapped by fmod, so the next line sets it to
        // 0.
        _time = std::fmod(_time, length);
        if (_time > length - 1e-6) _time = 0.0;
    } else {
        Stop();
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
