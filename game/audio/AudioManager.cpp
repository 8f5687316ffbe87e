/*
 * Turns channel requests into sounds on pooled emitters and sets the mixer volumes. Sound effects
 * use one emitter per picked clip, and the vault maps the returned key to those emitters for a
 * later stop or finish. Music bypasses the vault: one current emitter is held in
 * `_musicSoundEmitter`, and changing track fades the old one out while a new one fades in.
 * Emitters go back to the pool through their finished handler or an explicit stop, and the handler
 * must be removed first, since the same emitter will serve other requests.
 */
#include "game/audio/AudioManager.h"

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/SoundEmitter.h"
#include "game/audio/SoundEmitterPoolSO.h"
#include "game/core/FloatEventChannelSO.h"

namespace kitefight {

namespace {
constexpr const char* kParameterNotFound = "The AudioMixer parameter was not found";
}  // namespace

void AudioManager::Awake() {
    _soundEmitterVault = SoundEmitterVault{};
    if (_pool) {
        // The root goes under this manager first, so the pool never has to guess a scene for it.
        _pool->SetParent(&transform());
        _pool->Prewarm(_initialSize);
    }
    // Comes last, so a request arriving through a channel finds the vault and the pool ready.
    Subscribe();
}

void AudioManager::OnDestroy() { Unsubscribe(); }

void AudioManager::Subscribe() {
    // The flag keeps a repeated call from adding the handlers twice, which would play each request
    // twice.
    if (_subscribed) return;
    _subscribed = true;
    if (_SFXEventChannel) {
        _SFXEventChannel->OnAudioCuePlayRequested.Add(this, &AudioManager::PlayAudioCue);
        _SFXEventChannel->OnAudioCueStopRequested.Add(this, &AudioManager::StopAudioCue);
        _SFXEventChannel->OnAudioCueFinishRequested.Add(this, &AudioManager::FinishAudioCue);
    }
    if (_musicEventChannel) {
        // Music gets no finish handler; a track is ended by StopMusic or by the next track.
        _musicEventChannel->OnAudioCuePlayRequested.Add(this, &AudioManager::PlayMusicTrack);
        _musicEventChannel->OnAudioCueStopRequested.Add(this, &AudioManager::StopMusic);
    }
    if (_musicVolumeEventChannel)
        _musicVolumeEventChannel->OnEventRaised.Add(this, &AudioManager::ChangeMusicVolume);
    if (_SFXVolumeEventChannel)
        _SFXVolumeEventChannel->OnEventRaised.Add(this, &AudioManager::ChangeSFXVolume);
}

void AudioManager::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    // Must mirror Subscribe: a handler left behind would let the channel asset call a destroyed
    // manager.
    if (_SFXEventChannel) {
        _SFXEventChannel->OnAudioCuePlayRequested.Remove(this, &AudioManager::PlayAudioCue);
        _SFXEventChannel->OnAudioCueStopRequested.Remove(this, &AudioManager::StopAudioCue);
        _SFXEventChannel->OnAudioCueFinishRequested.Remove(this, &AudioManager::FinishAudioCue);
    }
    if (_musicEventChannel) {
        _musicEventChannel->OnAudioCuePlayRequested.Remove(this, &AudioManager::PlayMusicTrack);
        _musicEventChannel->OnAudioCueStopRequested.Remove(this, &AudioManager::StopMusic);
    }
    if (_musicVolumeEventChannel)
        _musicVolumeEventChannel->OnEventRaised.Remove(this, &AudioManager::ChangeMusicVolume);
    if (_SFXVolumeEventChannel)
        _SFXVolumeEventChannel->OnEventRaised.Remove(this, &AudioManager::ChangeSFXVolume);
}

// Plays every pick of the cue at once, one emitter each, and returns the key under which the vault
// stores them. The cue must not be null, which RaisePlayEvent ensures.
AudioCueKey AudioManager::PlayAudioCue(AudioCueSO* audioCue, AudioConfigurationSO* settings,
                                       engine::Vector3 position) {
    std::vector<engine::AudioClip*> clips = audioCue->GetClips();
    // Slots start as null and stay so when there is no pool or it gives no emitter, so the code
    // walking a stored entry has to skip nulls.
    SoundEmitterVault::Emitters emitters(clips.size(), nullptr);
    for (size_t i = 0; i < clips.size(); ++i) {
        SoundEmitter* emitter = _pool ? _pool->Request() : nullptr;
        emitters[i] = emitter;
        if (!emitter) continue;
        emitter->PlayAudioClip(clips[i], settings, audioCue->looping, position);
        // A looping emitter gets no handler yet; FinishAudioCue adds it when the loop is told to
        // end. Until then only a stop or a finish request brings it back to the pool.
        if (!audioCue->looping)
            emitter->OnSoundFinishedPlaying.Add(this, &AudioManager::OnSoundEmitterFinishedPlaying);
    }
    return _soundEmitterVault.Add(audioCue, std::move(emitters));
}

bool AudioManager::StopAudioCue(AudioCueKey audioCueKey) {
    const SoundEmitterVault::Emitters* found = nullptr;
    if (!_soundEmitterVault.Get(audioCueKey, found)) return false;
    // Cleaning returns emitters to the pool; walk a copy so the entry can go afterwards.
    const SoundEmitterVault::Emitters emitters = *found;
    for (SoundEmitter* emitter : emitters)
        if (emitter) StopAndCleanEmitter(emitter);
    // The key is removed once its emitters are back in the pool, so a second stop with it finds
    // nothing and returns false.
    _soundEmitterVault.Remove(audioCueKey);
    return true;
}

// Lets looping sounds run out instead of cutting them off. The emitters stay in the vault until
// they report the end, so the request can still be stopped meanwhile.
bool AudioManager::FinishAudioCue(AudioCueKey audioCueKey) {
    const SoundEmitterVault::Emitters* emitters = nullptr;
    if (!_soundEmitterVault.Get(audioCueKey, emitters)) {
        engine::Log::Warning("Finishing an AudioCue was requested, but the AudioCue was not found.");
        return false;
    }
    for (SoundEmitter* emitter : *emitters) {
        // Emitters of a cue that does not loop already carry the finished handler from
        // PlayAudioCue and end by themselves.
        if (!emitter || !emitter->IsLooping()) continue;
        emitter->Finish();
        // A second finish of the same request adds no second handler.
        if (emitter->OnSoundFinishedPlaying.Count(this, &AudioManager::OnSoundEmitterFinishedPlaying) == 0)
            emitter->OnSoundFinishedPlaying.Add(this, &AudioManager::OnSoundEmitterFinishedPlaying);
    }
    return true;
}

void AudioManager::OnSoundEmitterFinishedPlaying(SoundEmitter* soundEmitter) {
    // The vault lets go before the pool takes the emitter back; otherwise an old key could stop a
    // sound that the reused emitter plays for someone else.
    _soundEmitterVault.Forget(soundEmitter);
    StopAndCleanEmitter(soundEmitter);
}

void AudioManager::StopAndCleanEmitter(SoundEmitter* soundEmitter) {
    // Every emitter that carries the handler lets go of it here, whether it ended by itself or
    // was finished after looping, so a pooled emitter never carries it into its next use.
    soundEmitter->OnSoundFinishedPlaying.Remove(this, &AudioManager::OnSoundEmitterFinishedPlaying);
    soundEmitter->Stop();
    if (_pool) _pool->Return(soundEmitter);
}

// Switches the music to the cue's first pick, ignoring the position. The result is Invalid whether
// or not a track starts, so callers cannot control music by key or tell success from it.
AudioCueKey AudioManager::PlayMusicTrack(AudioCueSO* audioCue, AudioConfigurationSO* audioConfiguration,
                                         engine::Vector3 /*positionInSpace*/) {
    float startTime = 0.0f;
    if (_musicSoundEmitter) {
        if (_musicSoundEmitter->IsPlaying()) {
            std::vector<engine::AudioClip*> clips = audioCue->GetClips();
            // A request for the clip already playing leaves it untouched, so it neither restarts
            // nor fades.
            if (!clips.empty() && _musicSoundEmitter->GetClip() == clips.front()) return AudioCueKey::Invalid;
            // The time returned by the fade-out becomes the new track's start time. The fading
            // emitter keeps its StopMusicEmitter handler, which returns it to the pool when it
            // reports its end.
            startTime = _musicSoundEmitter->FadeMusicOut(kMusicFadeOut);
        } else {
            // A stopped track has no fade-out to finish; it goes back to the pool now.
            _musicSoundEmitter->OnSoundFinishedPlaying.Remove(this, &AudioManager::StopMusicEmitter);
            if (_pool) _pool->Return(_musicSoundEmitter);
        }
    }

    // The new emitter replaces the pointer while the old one may still be fading, so a track
    // change can hold two emitters for a while.
    _musicSoundEmitter = _pool ? _pool->Request() : nullptr;
    if (!_musicSoundEmitter) return AudioCueKey::Invalid;
    std::vector<engine::AudioClip*> clips = audioCue->GetClips();
    _musicSoundEmitter->FadeMusicIn(clips.empty() ? nullptr : clips.front(), audioConfiguration, kMusicFadeIn,
                                    startTime);
    _musicSoundEmitter->OnSoundFinishedPlaying.Add(this, &AudioManager::StopMusicEmitter);
    return AudioCueKey::Invalid;
}

// Stops the current track whatever the key says. The pointer is not cleared here; if the emitter
// is still held at the next PlayMusicTrack, that call returns it to the pool.
bool AudioManager::StopMusic(AudioCueKey /*key*/) {
    if (_musicSoundEmitter && _musicSoundEmitter->IsPlaying()) {
        _musicSoundEmitter->Stop();
        return true;
    }
    return false;
}

void AudioManager::TimelineInterruptsMusic() { StopMusic(AudioCueKey::Invalid); }

void AudioManager::StopMusicEmitter(SoundEmitter* soundEmitter) {
    soundEmitter->OnSoundFinishedPlaying.Remove(this, &AudioManager::StopMusicEmitter);
    // A faded-out track usually ends after its successor has taken the pointer, so it is cleared
    // only when it still names this emitter.
    if (soundEmitter == _musicSoundEmitter) _musicSoundEmitter = nullptr;
    if (_pool) _pool->Return(soundEmitter);
}

void AudioManager::ChangeMusicVolume(float newVolume) {
    // The requested value is stored even if the mixer then refuses the parameter; the other two
    // volume methods do the same.
    _musicVolume = newVolume;
    SetGroupVolume(kMusicVolume, newVolume);
}

void AudioManager::ChangeSFXVolume(float newVolume) {
    _sfxVolume = newVolume;
    SetGroupVolume(kSFXVolume, newVolume);
}

void AudioManager::ChangeMasterVolume(float newVolume) {
    _masterVolume = newVolume;
    SetGroupVolume(kMasterVolume, newVolume);
}

void AudioManager::SetGroupVolume(std::string_view parameterName, float normalizedVolume) {
    if (!audioMixer || !audioMixer->SetFloat(parameterName, NormalizedToMixerValue(normalizedVolume)))
        engine::Log::Error(kParameterNotFound);
}

// Reads the mixer itself, not the stored volume. A missing mixer or parameter gives 0, the same
// result as a group at -80 dB, so only the log tells them apart.
float AudioManager::GetGroupVolume(std::string_view parameterName) const {
    float decibels = 0.0f;
    if (!audioMixer || !audioMixer->GetFloat(parameterName, decibels)) {
        engine::Log::Error(kParameterNotFound);
        return 0.0f;
    }
    return MixerValueToNormalized(decibels);
}

// Linear in decibels: 1 gives 0 dB, 0.5 gives -40 dB and 0 gives -80 dB. Input is not clamped, so
// 1.5 would give a boost of +40 dB.
float AudioManager::NormalizedToMixerValue(float normalizedValue) { return (normalizedValue - 1.0f) * 80.0f; }

// The exact inverse of the mapping above: -40 / 80 + 1 = 0.5. The two must change together, or a
// volume read back would differ from the one set.
float AudioManager::MixerValueToNormalized(float mixerValue) { return mixerValue / 80.0f + 1.0f; }

}  // namespace kitefight
