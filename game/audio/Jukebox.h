#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace kitefight {

class AudioCueSO;
class AudioPlayer;
class DataControllerSO;
class VoidEventChannelSO;

// The menu's jukebox: starts the theme once per run when the menu is first ready, and opens and
// closes the jukebox dialog. It plays music only through the scene's audio player. The fields are
// scene settings.
class Jukebox : public engine::Component {
public:
    // Share of starts in which the jukebox presses MusicButton by itself.
    static constexpr float kMusicButtonChance = 0.8f;
    static constexpr float kDialogSeconds = 0.5f;

    DataControllerSO* dataController = nullptr;
    AudioPlayer* audioPlayer = nullptr;
    engine::Transform* jukeboxDialog = nullptr;
    engine::GameObject* jukeboxPanel = nullptr;
    AudioCueSO* musicTheme = nullptr;
    engine::Button* MusicButton = nullptr;
    VoidEventChannelSO* onSceneReadyChannel = nullptr;

    // Shows the panel and scales the dialog up to 1, overshooting a little.
    void ShowJukeboxDialog();
    // Scales the dialog down to 0, then hides the panel.
    void HideJukeboxDialog();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void PlayStartMusic();
};

}  // namespace kitefight
