/*
 * Drives one audio source through a sound's life: start, optional fades, and a completion signal.
 * Both ways of starting go through Begin, which first clears what the previous sound left pending.
 * The signal is raised by the end-of-clip wait, by a completed fade-out or by a direct
 * NotifyBeingDone. Awake must have found the source before any playback call, since those use it
 * unchecked.
 */
#include "game/audio/SoundEmitter.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/audio/AudioConfigurationSO.h"

namespace kitefight {

void SoundEmitter::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    if (_audioSource) _audioSource->playOnAwake = false;
}

void SoundEmitter::OnDisable() {
    StopAllCoroutines();
    _endWait = {};
    KillFade();
}

void SoundEmitter::KillFade() {
    _fade.Kill();
    _fade = {};
}

void SoundEmitter::PlayAudioClip(engine::AudioClip* clip, const AudioConfigurationSO* settings,
                                 bool hasToLoop, engine::Vector3 position) {
    Begin(clip, settings, hasToLoop, position, false, 0.0f);
}

void SoundEmitter::FadeMusicIn(engine::AudioClip* musicClip, const AudioConfigurationSO* settings,
                               float duration, float startTime) {
    // Silent and at its start time before it starts, so not one sample sounds at full volume or
    // from the wrong place.
    Begin(musicClip, settings, true, engine::Vector3{0.0f, 0.0f, 0.0f}, true, startTime);
    // The target is read from the settings because Begin has just set the source's own volume to
    // 0. Without settings the fade rises to 1.
    const float target = settings ? settings->Volume : 1.0f;
    _fade = engine::DoFade(*_audioSource, target, duration);
    _fade.SetUpdate(true);
}

void SoundEmitter::Begin(engine::AudioClip* clip, const AudioConfigurationSO* settings, bool hasToLoop,
                         engine::Vector3 position, bool music, float startTime) {
    // A new sound replaces whatever this emitter played before, and that sound's pending end.
    if (_endWait) StopCoroutine(_endWait);
    _endWait = {};
    KillFade();
    engine::AudioSource& source = *_audioSource;
    source.Stop();
    source.clip = clip;
    if (settings) settings->ApplyTo(source);
    transform().SetPosition(position);
    source.loop = hasToLoop;
    source.unscaledTime = music;
    // Must follow ApplyTo, so that a volume applied there cannot undo the silence, and must
    // precede Play.
    if (music) source.volume = 0.0f;
    // A start time beyond the clip starts it from its beginning.
    source.SetTime(clip && !(startTime > clip->length()) ? startTime : 0.0f);
    source.Play();
    // A looping sound or a null clip gets no wait here, so neither signals by itself. A loop ends
    // through Finish or FadeMusicOut.
    if (!hasToLoop && clip) StartEndWait(clip->length());
}

float SoundEmitter::FadeMusicOut(float duration) {
    engine::AudioSource& source = *_audioSource;
    const float position = source.time();
    // The fade-out takes over from a fade-in still under way.
    KillFade();
    _fade = engine::DoFade(source, 0.0f, duration);
    _fade.SetUpdate(true).OnComplete([this] { NotifyBeingDone(); });
    return position;
}

void SoundEmitter::Finish() {
    engine::AudioSource& source = *_audioSource;
    if (!source.loop) return;
    source.loop = false;
    const float length = source.clip ? source.clip->length() : 0.0f;
    // Only the rest of the current pass is waited for: a 10 second clip at 7 seconds signals 3
    // seconds later. With no clip the length counts as 0.
    StartEndWait(static_cast<double>(length) - static_cast<double>(source.time()));
}

void SoundEmitter::StartEndWait(double seconds) {
    if (_endWait) StopCoroutine(_endWait);
    _endWait = StartCoroutine(FinishedPlaying(seconds));
}

engine::Routine SoundEmitter::FinishedPlaying(double seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Cleared before the signal: a handler may start a new sound on this emitter, and Begin would
    // otherwise try to stop the very routine that is calling it.
    _endWait = {};
    NotifyBeingDone();
}

void SoundEmitter::Stop() { _audioSource->Stop(); }
void SoundEmitter::Pause() { _audioSource->Pause(); }
void SoundEmitter::Resume() { _audioSource->UnPause(); }

bool SoundEmitter::IsPlaying() const { return _audioSource->isPlaying(); }
bool SoundEmitter::IsLooping() const { return _audioSource->loop; }
engine::AudioClip* SoundEmitter::GetClip() const { return _audioSource->clip; }

void SoundEmitter::NotifyBeingDone() { OnSoundFinishedPlaying.Invoke(this); }

}  // namespace kitefight
