#pragma once

#include <vector>

#include "engine/math/Vector2.h"

namespace engine {
class AssetRegistry;
class AudioMixer;
class Button;
class GameObject;
class Slider;
class Transform;
}  // namespace engine

namespace kitefight {

class AudioManager;
class AudioPlayer;
class GameSceneSO;
class Jukebox;
class SoundEmitterPoolSO;
class VolumeSettings;

// Asset names of the audio set-up.
namespace assets {
inline constexpr const char* AudioMixerAsset = "AudioMixer";
inline constexpr const char* SoundEmitterFactory = "SoundEmitterFactory";
inline constexpr const char* SoundEmitterPool = "SoundEmitterPool";
inline constexpr const char* ClickSFX = "ClickSFX";
inline constexpr const char* MenuThemeMusic = "MenuThemeMusic";
inline constexpr const char* GameplayMusic = "GameplayMusic";
inline constexpr const char* SummerBreezeMusic = "SummerBreezeMusic";
inline constexpr const char* KiteFestivalMusic = "KiteFestivalMusic";
}  // namespace assets

// The mixer ("Master" with "Music" and "SFX" under it, exposing "MasterVolume", "MusicVolume" and
// "SFXVolume"), the emitter factory and pool, the cues (without their clips) and the music and effects
// configurations routed to their groups. Assets that already exist are kept.
void CreateAudioAssets(engine::AssetRegistry& registry);
// Synthesises the game's sounds and music and gives each cue its clip (the slow part, made once).
void CreateSounds(engine::AssetRegistry& registry);

// The audio manager on a new child "AudioManager" of `parent` (in the persistent-managers scene),
// wired to the pool, both cue channels, both volume channels and the mixer. Its pool's idle
// emitters hang under it.
AudioManager& BuildAudioManager(engine::GameObject& parent, engine::AssetRegistry& registry);

// An audio player on a new child "AudioPlayer" of `parent`, with the music and effects
// configurations and channels and the scene-ready channel; `thisScene` is the scene's descriptor
// (its music track is requested when the scene is ready), or null for none.
AudioPlayer& BuildAudioPlayer(engine::GameObject& parent, engine::AssetRegistry& registry,
                              GameSceneSO* thisScene);

struct JukeboxParts {
    Jukebox* jukebox = nullptr;
    engine::Button* openButton = nullptr;  // "JukeboxButton": opens the dialog
    engine::GameObject* panel = nullptr;   // "JukeboxPanel": a dimmed full-screen panel, hidden
    engine::Transform* dialog = nullptr;   // "JukeboxDialog": the box that scales in and out
    // "MusicButton" (the menu theme), "GameplayTrackButton", "SummerBreezeButton",
    // "KiteFestivalButton": each plays its track through the audio player.
    std::vector<engine::Button*> trackButtons;
    engine::Button* closeButton = nullptr;  // "JukeboxCloseButton"
};

// The jukebox of the main menu on `canvas` (a screen-space canvas of the menu scene): the open
// button at `openButtonAnchor` + `openButtonPosition` (reference pixels) on `openButtonParent` (a
// full-canvas rectangle; the canvas itself when none), the dialog, and the Jukebox component on the
// canvas, playing through `audioPlayer`. MusicButton is the dialog's theme button, so the jukebox's
// own press at start asks for the menu theme.
JukeboxParts BuildJukebox(engine::GameObject& canvas, engine::AssetRegistry& registry,
                          AudioPlayer& audioPlayer, engine::Vector2 openButtonAnchor = {1.f, 0.f},
                          engine::Vector2 openButtonPosition = {-200.f, 90.f},
                          engine::GameObject* openButtonParent = nullptr);

struct VolumeDialogParts {
    VolumeSettings* settings = nullptr;
    engine::GameObject* panel = nullptr;  // "VolumePanel": hidden until shown
    engine::Transform* dialog = nullptr;
    engine::Slider* musicSlider = nullptr;  // "MusicVolumeSlider"
    engine::Slider* sfxSlider = nullptr;    // "SFXVolumeSlider"
    engine::Button* closeButton = nullptr;  // "VolumeCloseButton"
};

// The volume settings dialog on `canvas`, hidden. Put it on a canvas drawn above the screen that
// opens it (the pause panel's canvas in the level).
VolumeDialogParts BuildVolumeDialog(engine::GameObject& canvas, engine::AssetRegistry& registry);

// A button named `name` on `parent` that opens the volume dialog.
engine::Button& BuildVolumeButton(engine::GameObject& parent, engine::AssetRegistry& registry,
                                  const VolumeDialogParts& dialog, const char* name, engine::Vector2 anchor,
                                  engine::Vector2 position, engine::Vector2 size = {320.f, 110.f});

}  // namespace kitefight
