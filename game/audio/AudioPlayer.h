#pragma once

#include "engine/core/Component.h"

namespace kitefight {

class AudioConfigurationSO;
class AudioCueEventChannelSO;
class AudioCueSO;
class GameSceneSO;
class VoidEventChannelSO;

// Requests a scene's sounds: the scene music when the scene is ready, and music or effects on
// demand (the jukebox, the kite fight, button bindings). It never plays anything itself.
// The fields are scene settings.
class AudioPlayer : public engine::Component {
public:
    // The scene this player sits in; its musicTrack is the scene music. Null: no scene music.
    GameSceneSO* _thisSceneSO = nullptr;
    AudioConfigurationSO* _musicAudioConfig = nullptr;
    AudioConfigurationSO* _sfxAudioConfig = nullptr;
    VoidEventChannelSO* _onSceneReady = nullptr;
    AudioCueEventChannelSO* _playMusicOn = nullptr;
    AudioCueEventChannelSO* playSfxOn = nullptr;

    // Requests the scene music, if the scene has a descriptor.
    void PlayMusic();
    void PlayMusic(AudioCueSO* audioCue);
    void PlaySfx(AudioCueSO* audioCue);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kitefight
