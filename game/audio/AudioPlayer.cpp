/*
 * Turns the scene-ready event and direct calls into play requests raised at the origin on a music
 * or an effects channel. Every request passes through one helper, which logs an error and drops it
 * when the channel is not set. The scene-ready event is heard only between OnEnable and OnDisable.
 */
#include "game/audio/AudioPlayer.h"

#include "engine/log/Log.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

namespace {
// PlayMusic is overloaded, so the pointer's type picks the form without arguments. Add and Remove
// share it and so name the same handler.
constexpr void (AudioPlayer::*kPlaySceneMusic)() = &AudioPlayer::PlayMusic;

void Request(AudioCueEventChannelSO* channel, AudioCueSO* audioCue, AudioConfigurationSO* config,
             const char* what) {
    if (!channel) {
        engine::Log::Error("AudioPlayer has no {} channel set; the request was dropped.", what);
        return;
    }
    // The key is not kept: nothing stops or finishes what a player requested.
    channel->RaisePlayEvent(audioCue, config, engine::Vector3{0.0f, 0.0f, 0.0f});
}
}  // namespace

void AudioPlayer::OnEnable() {
    if (_onSceneReady) _onSceneReady->OnEventRaised.Add(this, kPlaySceneMusic);
}

void AudioPlayer::OnDisable() {
    if (_onSceneReady) _onSceneReady->OnEventRaised.Remove(this, kPlaySceneMusic);
}

void AudioPlayer::PlayMusic() {
    if (!_thisSceneSO) return;
    Request(_playMusicOn, _thisSceneSO->musicTrack, _musicAudioConfig, "music");
}

void AudioPlayer::PlayMusic(AudioCueSO* audioCue) {
    Request(_playMusicOn, audioCue, _musicAudioConfig, "music");
}

void AudioPlayer::PlaySfx(AudioCueSO* audioCue) {
    Request(playSfxOn, audioCue, _sfxAudioConfig, "sound-effects");
}

}  // namespace kitefight
