#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "game/audio/AudioCueKey.h"
#include "game/audio/SoundEmitterVault.h"

namespace engine {
class AudioMixer;
}

namespace kitefight {

class AudioConfigurationSO;
class AudioCueEventChannelSO;
class AudioCueSO;
class FloatEventChannelSO;
class SoundEmitter;
class SoundEmitterPoolSO;

// The one component that plays sound, in the persistent-managers scene for the whole run. It
// answers the play, stop and finish requests of the effects channel and the play and stop requests
// of the music channel on pooled emitters, cross-fades music tracks, and maps normalised volumes
// (0 to 1) onto the mixer's decibel parameters: dB = (normalised - 1) x 80.
//
// It subscribes once, on creation, and lets go on destruction (not when disabled): a manager that
// is switched off and on again keeps exactly one entry in each list.
//
// Effects run on game time and hold still while the level is paused; music runs on real time and
// goes on (see SoundEmitter).
class AudioManager : public engine::Component {
public:
    static constexpr const char* kMasterVolume = "MasterVolume";
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSFXVolume = "SFXVolume";
    // Seconds of the old track's fade-out and of the new track's fade-in on a music change.
    static constexpr float kMusicFadeOut = 2.0f;
    static constexpr float kMusicFadeIn = 1.0f;

    SoundEmitterPoolSO* _pool = nullptr;
    int32_t _initialSize = 10;
    AudioCueEventChannelSO* _SFXEventChannel = nullptr;
    AudioCueEventChannelSO* _musicEventChannel = nullptr;
    FloatEventChannelSO* _SFXVolumeEventChannel = nullptr;
    FloatEventChannelSO* _musicVolumeEventChannel = nullptr;
    // Nothing raises it and the manager does not listen to it: the master level is the mixer's own
    // unless ChangeMasterVolume is called.
    FloatEventChannelSO* _masterVolumeEventChannel = nullptr;
    engine::AudioMixer* audioMixer = nullptr;

    AudioCueKey PlayAudioCue(AudioCueSO* audioCue, AudioConfigurationSO* settings, engine::Vector3 position);
    bool StopAudioCue(AudioCueKey audioCueKey);
    bool FinishAudioCue(AudioCueKey audioCueKey);
    AudioCueKey PlayMusicTrack(AudioCueSO* audioCue, AudioConfigurationSO* audioConfiguration,
                               engine::Vector3 positionInSpace);
    bool StopMusic(AudioCueKey key);
    void TimelineInterruptsMusic();

    void ChangeMusicVolume(float newVolume);
    void ChangeSFXVolume(float newVolume);
    void ChangeMasterVolume(float newVolume);
    void SetGroupVolume(std::string_view parameterName, float normalizedVolume);
    float GetGroupVolume(std::string_view parameterName) const;
    static float NormalizedToMixerValue(float normalizedValue);
    static float MixerValueToNormalized(float mixerValue);

    void OnSoundEmitterFinishedPlaying(SoundEmitter* soundEmitter);
    void StopAndCleanEmitter(SoundEmitter* soundEmitter);
    void StopMusicEmitter(SoundEmitter* soundEmitter);

    float masterVolume() const { return _masterVolume; }
    float musicVolume() const { return _musicVolume; }
    float sfxVolume() const { return _sfxVolume; }
    SoundEmitter* musicSoundEmitter() const { return _musicSoundEmitter; }
    const SoundEmitterVault& soundEmitterVault() const { return _soundEmitterVault; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Unsubscribe();

    float _masterVolume = 1.0f;
    float _musicVolume = 1.0f;
    float _sfxVolume = 1.0f;
    SoundEmitterVault _soundEmitterVault;
    SoundEmitter* _musicSoundEmitter = nullptr;
    bool _subscribed = false;
};

}  // namespace kitefight
