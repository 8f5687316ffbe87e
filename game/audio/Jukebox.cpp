/*
 * Requests the theme through the audio player when the scene is ready, and animates a dialog
 * inside a panel. A flag on the data controller, shared beyond this component, keeps a second
 * ready event from requesting the theme again while it is set.
 */
#include "game/audio/Jukebox.h"

#include "engine/app/Random.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioPlayer.h"
#include "game/core/DataControllerSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

void Jukebox::OnEnable() {
    if (onSceneReadyChannel) onSceneReadyChannel->OnEventRaised.Add(this, &Jukebox::PlayStartMusic);
}

void Jukebox::OnDisable() {
    if (onSceneReadyChannel) onSceneReadyChannel->OnEventRaised.Remove(this, &Jukebox::PlayStartMusic);
}

void Jukebox::Start() {
    if (engine::Random::value() <= kMusicButtonChance && MusicButton) MusicButton->onClick.Invoke();
}

void Jukebox::PlayStartMusic() {
    if (dataController->isMusicPlaying) return;
    audioPlayer->PlayMusic(musicTheme);
    dataController->isMusicPlaying = true;
}

void Jukebox::ShowJukeboxDialog() {
    jukeboxPanel->SetActive(true);
    engine::DoScale(*jukeboxDialog, 1.0f, kDialogSeconds).SetEase(engine::Ease::OutBack);
}

// The panel stays active until the scaling completes, or the shrinking would not be seen. The
// callback captures the panel itself, not this component.
void Jukebox::HideJukeboxDialog() {
    engine::GameObject* panel = jukeboxPanel;
    engine::DoScale(*jukeboxDialog, 0.0f, kDialogSeconds).OnComplete([panel] { panel->SetActive(false); });
}

}  // namespace kitefight
