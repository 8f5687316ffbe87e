/*
 * Creates the game's sound assets and builds the objects and dialogs that play them or set their
 * volume. The work has two stages: CreateAudioAssets makes the light assets by name, and
 * CreateSounds later fills the cues with clips. Each object or dialog builder, except the one for
 * the volume button, runs the first stage itself, so its lookups by name succeed whichever builder
 * comes first. The manager, the players and the volume dialog hold no pointers to one another;
 * they meet on the event channels they fetch from the registry under the same names. Both dialogs
 * are built complete, wired, and hidden as the last step.
 */
#include "game/content/scenes/AudioRig.h"

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioManager.h"
#include "game/audio/AudioPlayer.h"
#include "game/audio/Jukebox.h"
#include "game/audio/SoundEmitter.h"
#include "game/audio/SoundEmitterFactorySO.h"
#include "game/audio/SoundEmitterPoolSO.h"
#include "game/audio/VolumeSettings.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/UiKit.h"
#include "game/content/sounds/Sounds.h"
#include "game/content/tables/Palette.h"
#include "game/core/DataControllerSO.h"
#include "game/core/FloatEventChannelSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/menus/MenuFocus.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

namespace {

using palette::kButtonBlue;
using palette::kButtonGreen;
using palette::kPanelBorder;

using engine::Color;
using engine::GameObject;
using engine::Vector2;
namespace ui = uikit;
namespace P = Pictures;

// At 0.55 opacity the black leaves 45 percent of the screen behind a dialog visible.
const Color kDim{0.f, 0.f, 0.f, 0.55f};
const Color kTrack{0.f, 0.f, 0.f, 0.45f};
const Color kFill{1.f, 0.78f, 0.25f, 1.f};

// Finds the asset or makes it, so the set-up can run again: a second call returns the same object,
// and pointers already handed to components stay good. It does not reset anything; a caller that
// writes fields afterwards overwrites what was there.
template <class T>
T& Ensure(engine::AssetRegistry& reg, const char* name) {
    if (T* existing = reg.Find<T>(name)) return *existing;
    return reg.Create<T>(name);
}

// Gives a cue its clip only while its group is empty, so a second call adds no duplicate and a cue
// that already has clips keeps them. The looping flag is written on every call.
AudioCueSO& Cue(engine::AssetRegistry& reg, const char* name, engine::AudioClip* clip, bool looping) {
    auto& cue = Ensure<AudioCueSO>(reg, name);
    cue.looping = looping;
    if (cue.audioClipsGroup.audioClips.empty()) cue.audioClipsGroup.audioClips.push_back(clip);
    return cue;
}

// A dimmed full-screen panel that takes every touch, with a dialog box in its middle.
GameObject& DialogPanel(engine::AssetRegistry& reg, GameObject& canvas, const char* panelName,
                        const char* dialogName, Vector2 size, const char* title, GameObject*& dialog) {
    // The caller gets two objects: the returned panel, which it hides and shows as a whole, and
    // through `dialog` the box it fills with controls. `dialog` is overwritten, so it may come in
    // null. The title leaves 40 pixels free on each side: a 900 wide box has an 820 wide title.
    GameObject& panel = ui::Fill(canvas, panelName);
    ui::Picture(panel, nullptr, kDim);
    dialog = &ui::Node(panel, dialogName, ui::kCentre, {0.f, 0.f}, size);
    ui::Picture(*dialog, ui::PanelPicture(reg, size, palette::kModalPanelFill));
    ui::Label(*dialog, std::string(dialogName) + "Title", title, ui::kTop, {0.f, 80.f}, {size.x - 80.f, 80.f},
              56.f, Color::White(), true)
        .raycastTarget = false;
    return panel;
}

// One row of the volume dialog, with `y` measured downwards from the middle of the box. The label
// spans x -460 to -200 and the bar -150 to 410, so the row fits the 1000 wide box, which reaches
// from -500 to 500.
engine::Slider& VolumeSlider(GameObject& parent, const char* name, const char* caption, float y) {
    ui::Label(parent, std::string(name) + "Label", caption, ui::kCentre, {-330.f, y}, {260.f, 70.f}, 42.f,
              Color::White(), true, engine::TextAlign::Left)
        .raycastTarget = false;
    GameObject& bar = ui::Node(parent, name, ui::kCentre, {130.f, y}, {560.f, 48.f});
    ui::Picture(bar, nullptr, kTrack);
    // The fill is as large as the bar, so a full slider covers the whole track. It takes no
    // touches itself, which leaves them to the bar beneath, where the Slider component sits.
    GameObject& fill = ui::Node(bar, std::string(name) + "Fill", ui::kCentre, {0.f, 0.f}, {560.f, 48.f});
    auto& fillImage = ui::Picture(fill, nullptr, kFill);
    fillImage.raycastTarget = false;
    fillImage.type = engine::Image::Type::Filled;
    fillImage.fillMethod = engine::Image::FillMethod::Horizontal;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = fill.GetComponent<engine::RectTransform>();
    return slider;
}

}  // namespace

// Runs many times in a run, as the builders call it too. The mixer groups and the emitter template
// are guarded and made once, while the configuration values and looping flags are written again
// each time, so a change made to those elsewhere is lost at the next call. The order matters: the
// groups must exist before the configurations look them up, and the factory before the pool takes
// it.
void CreateAudioAssets(engine::AssetRegistry& reg) {
    CreateChannelAssets(reg);

    auto& mixer = Ensure<engine::AudioMixer>(reg, assets::AudioMixerAsset);
    // The "Music" group stands for the whole block: once it is found, nothing below is added. Keep
    // all groups and exposed volumes together here, or a second call would add them twice.
    if (!mixer.FindGroup("Music")) {
        engine::AudioMixerGroup& music = mixer.AddGroup("Music");
        engine::AudioMixerGroup& sfx = mixer.AddGroup("SFX");
        // The exposed names are AudioManager's own constants, so the manager and the mixer cannot
        // drift apart in spelling.
        mixer.ExposeVolume(AudioManager::kMasterVolume, mixer.master());
        mixer.ExposeVolume(AudioManager::kMusicVolume, music);
        mixer.ExposeVolume(AudioManager::kSFXVolume, sfx);
    }

    auto& factory = Ensure<SoundEmitterFactorySO>(reg, assets::SoundEmitterFactory);
    if (!factory.objectTemplate) {
        factory.objectTemplate = engine::ObjectTemplate("SoundEmitter", [](GameObject& object) {
            // With playOnAwake off, a newly made emitter stays silent until it is asked to play.
            object.AddComponent<engine::AudioSource>().playOnAwake = false;
            object.AddComponent<SoundEmitter>();
        });
    }
    auto& pool = Ensure<SoundEmitterPoolSO>(reg, assets::SoundEmitterPool);
    pool.SetFactory(&factory);

    auto& musicConfig = Ensure<AudioConfigurationSO>(reg, assets::MusicConfig);
    // Looked up by the name given to AddGroup above; a different spelling would find no group and
    // leave the music without its routing.
    musicConfig.OutputAudioMixerGroup = mixer.FindGroup("Music");
    // No spatial blend: the sound is plain 2D and does not depend on where the emitter stands.
    musicConfig.SpatialBlend = 0.f;
    // Music is set to 0.6 here, while the effects configuration keeps the volume its type starts
    // with.
    musicConfig.Volume = 0.6f;
    musicConfig.SetPriority(static_cast<int32_t>(AudioConfigurationSO::PriorityLevel::Highest));
    auto& sfxConfig = Ensure<AudioConfigurationSO>(reg, assets::SfxConfig);
    sfxConfig.OutputAudioMixerGroup = mixer.FindGroup("SFX");
    sfxConfig.SpatialBlend = 0.f;

    // The cues; their clips come with the sounds (CreateSounds). Effects end by themselves: nothing
    // in the game stops or finishes a request.
    for (const char* effect :
         {assets::ClickSFX, assets::DuringPeechaSFX, assets::PeechaWonSFX, assets::PeechaLostSFX})
        Ensure<AudioCueSO>(reg, effect).looping = false;
    // CreateSounds passes the same looping flags again and its values win, so a cue that changes
    // from one kind to the other must be changed in both places.
    for (const char* music : {assets::MenuThemeMusic, assets::GameplayMusic, assets::SummerBreezeMusic,
                              assets::KiteFestivalMusic})
        Ensure<AudioCueSO>(reg, music).looping = true;
}

// The clips are arguments to Cue, so they are synthesised even for a cue that would not take them.
// EnsureContentAssets avoids the repeat by looking for "Sfx_FightLoop" first; renaming that clip
// here alone would have everything made again for each scene built.
void CreateSounds(engine::AssetRegistry& reg) {
    CreateAudioAssets(reg);
    Cue(reg, assets::ClickSFX, Sounds::Click(reg, "Sfx_Click"), false);
    Cue(reg, assets::DuringPeechaSFX, Sounds::FightLoop(reg, "Sfx_FightLoop"), false);
    Cue(reg, assets::PeechaWonSFX, Sounds::Snip(reg, "Sfx_Snip"), false);
    Cue(reg, assets::PeechaLostSFX, Sounds::Drop(reg, "Sfx_Drop"), false);
    Cue(reg, assets::MenuThemeMusic, Sounds::Music(reg, "Music_MenuTheme", Sounds::Track::MenuTheme), true);
    Cue(reg, assets::GameplayMusic, Sounds::Music(reg, "Music_Gameplay", Sounds::Track::Gameplay), true);
    Cue(reg, assets::SummerBreezeMusic, Sounds::Music(reg, "Music_SummerBreeze", Sounds::Track::SummerBreeze),
        true);
    Cue(reg, assets::KiteFestivalMusic, Sounds::Music(reg, "Music_KiteFestival", Sounds::Track::KiteFestival),
        true);
}

AudioManager& BuildAudioManager(GameObject& parent, engine::AssetRegistry& reg) {
    CreateAudioAssets(reg);
    GameObject& object = parent.CreateChild("AudioManager");
    // The fields are filled after AddComponent returns, so nothing that runs inside that call can
    // rely on them.
    auto& manager = object.AddComponent<AudioManager>();
    manager._pool = &reg.Get<SoundEmitterPoolSO>(assets::SoundEmitterPool);
    manager._initialSize = 10;
    manager._SFXEventChannel = &reg.Get<AudioCueEventChannelSO>(assets::SFXChannel);
    manager._musicEventChannel = &reg.Get<AudioCueEventChannelSO>(assets::MusicChannel);
    manager._SFXVolumeEventChannel = &reg.Get<FloatEventChannelSO>(assets::SFXVolumeChannel);
    manager._musicVolumeEventChannel = &reg.Get<FloatEventChannelSO>(assets::MusicVolumeChannel);
    // The master volume has a channel of its own; the volume dialog below is wired to the music
    // and effects channels only.
    manager._masterVolumeEventChannel = &reg.Get<FloatEventChannelSO>(assets::MasterVolumeChannel);
    manager.audioMixer = &reg.Get<engine::AudioMixer>(assets::AudioMixerAsset);
    return manager;
}

// The music and effects channels are the same assets BuildAudioManager wires to the manager, so
// the player needs no pointer to it and can live in another scene. `thisScene` is stored as it
// comes, null included.
AudioPlayer& BuildAudioPlayer(GameObject& parent, engine::AssetRegistry& reg, GameSceneSO* thisScene) {
    CreateAudioAssets(reg);
    auto& player = parent.CreateChild("AudioPlayer").AddComponent<AudioPlayer>();
    player._thisSceneSO = thisScene;
    player._musicAudioConfig = &reg.Get<AudioConfigurationSO>(assets::MusicConfig);
    player._sfxAudioConfig = &reg.Get<AudioConfigurationSO>(assets::SfxConfig);
    player._onSceneReady = &reg.Get<VoidEventChannelSO>(assets::SceneReadyChannel);
    player._playMusicOn = &reg.Get<AudioCueEventChannelSO>(assets::MusicChannel);
    player.playSfxOn = &reg.Get<AudioCueEventChannelSO>(assets::SFXChannel);
    return player;
}

// The open button is made before the Jukebox component exists, so it starts with no handler and
// gets one near the end. The track buttons need only the player and their cue, and are bound at
// once.
JukeboxParts BuildJukebox(GameObject& canvas, engine::AssetRegistry& reg, AudioPlayer& audioPlayer,
                          Vector2 openButtonAnchor, Vector2 openButtonPosition,
                          GameObject* openButtonParent) {
    CreateAudioAssets(reg);
    JukeboxParts parts;
    // The handlers copy these plain pointers and run long after this call, so the player and the
    // click cue must live as long as the buttons.
    AudioPlayer* player = &audioPlayer;
    AudioCueSO* click = &reg.Get<AudioCueSO>(assets::ClickSFX);

    parts.openButton = &ui::Button(openButtonParent != nullptr ? *openButtonParent : canvas, "JukeboxButton",
                                   ui::PillPicture(reg, {320.f, 110.f}, kButtonBlue), openButtonAnchor,
                                   openButtonPosition, {320.f, 110.f}, {}, nullptr, "Jukebox", 44.f);

    GameObject* dialog = nullptr;
    const Vector2 size{900.f, 820.f};
    parts.panel = &DialogPanel(reg, canvas, "JukeboxPanel", "JukeboxDialog", size, "Jukebox", dialog);
    parts.dialog = &dialog->transform();

    struct Track {
        const char* button;
        const char* caption;
        const char* cue;
    };
    // The menu theme must stay first: the first button becomes both the focus's main button and
    // the jukebox's MusicButton.
    const Track tracks[] = {{"MusicButton", "Menu theme", assets::MenuThemeMusic},
                            {"GameplayTrackButton", "Sky fight", assets::GameplayMusic},
                            {"SummerBreezeButton", "Summer breeze", assets::SummerBreezeMusic},
                            {"KiteFestivalButton", "Kite festival", assets::KiteFestivalMusic}};
    // Four tracks between the title and the close button, with a gap above and below each.
    float y = -195.f;
    // The centres fall at -195, -60, 75 and 210. A step of 135 with buttons 110 high leaves 25
    // pixels between them; a fifth track would land on the close button.
    for (const Track& track : tracks) {
        AudioCueSO* cue = &reg.Get<AudioCueSO>(track.cue);
        parts.trackButtons.push_back(&ui::Button(
            *dialog, track.button, ui::PillPicture(reg, {620.f, 110.f}, kButtonGreen), ui::kCentre, {0.f, y},
            {620.f, 110.f}, [player, cue] { player->PlayMusic(cue); }, nullptr, track.caption, 44.f));
        y += 135.f;
    }
    parts.closeButton =
        &ui::Button(*dialog, "JukeboxCloseButton", ui::PillPicture(reg, {320.f, 100.f}, kButtonBlue),
                    ui::kBottom, {0.f, -70.f}, {320.f, 100.f}, {}, nullptr, "Close", 42.f);
    // The dialog keeps the keys while it is up, so none reaches the menu page under it: the arrows move
    // between its buttons, Enter plays the focused track, Escape (a phone's back key) closes it.
    MenuFocus& focus = ui::ArrowKeyFocus(*dialog, "JukeboxFocusRing");
    // A copy, so that the close button joins the focus order without turning up among the track
    // buttons returned to the caller.
    std::vector<engine::Button*> focusable = parts.trackButtons;
    focusable.push_back(parts.closeButton);
    // Half the height is 55 for a track button and 50 for the close button.
    for (engine::Button* button : focusable)
        ui::Focusable(focus, reg, *button,
                      button->GetComponent<engine::RectTransform>()->sizeDelta().y * 0.5f);
    focus.main = parts.trackButtons.front();
    focus.back = parts.closeButton;

    // The component sits on the canvas and not on the panel, so hiding the panel does not switch
    // it off.
    auto& jukebox = canvas.AddComponent<Jukebox>();
    jukebox.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    jukebox.audioPlayer = player;
    jukebox.jukeboxDialog = parts.dialog;
    jukebox.jukeboxPanel = parts.panel;
    jukebox.musicTheme = &reg.Get<AudioCueSO>(assets::MenuThemeMusic);
    jukebox.MusicButton = parts.trackButtons.front();
    jukebox.onSceneReadyChannel = &reg.Get<VoidEventChannelSO>(assets::SceneReadyChannel);
    parts.jukebox = &jukebox;

    Jukebox* box = &jukebox;
    // Bound only now, as the handler needs the finished Jukebox.
    parts.openButton->onClick.Add(parts.openButton, [box, player, click] {
        player->PlaySfx(click);
        box->ShowJukeboxDialog();
    });
    parts.closeButton->onClick.Add(parts.closeButton, [box, player, click] {
        player->PlaySfx(click);
        box->HideJukeboxDialog();
    });
    // The box starts at zero size, the state from which it scales in.
    parts.dialog->SetLocalScale(engine::Vector3{0.f, 0.f, 0.f});
    parts.panel->SetActive(false);
    return parts;
}

// As with the jukebox, the component goes on the canvas, outside the panel that gets hidden. The
// sliders are handed over without handlers of their own.
VolumeDialogParts BuildVolumeDialog(GameObject& canvas, engine::AssetRegistry& reg) {
    CreateAudioAssets(reg);
    VolumeDialogParts parts;
    GameObject* dialog = nullptr;
    const Vector2 size{1000.f, 560.f};
    parts.panel = &DialogPanel(reg, canvas, "VolumePanel", "VolumeDialog", size, "Sound", dialog);
    parts.dialog = &dialog->transform();
    parts.musicSlider = &VolumeSlider(*dialog, "MusicVolumeSlider", "Music", -50.f);
    parts.sfxSlider = &VolumeSlider(*dialog, "SFXVolumeSlider", "Effects", 70.f);
    parts.closeButton =
        &ui::Button(*dialog, "VolumeCloseButton", ui::PillPicture(reg, {320.f, 100.f}, kButtonBlue),
                    ui::kBottom, {0.f, -80.f}, {320.f, 100.f}, {}, nullptr, "Done", 42.f);

    auto& settings = canvas.AddComponent<VolumeSettings>();
    settings.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    settings.musicSlider = parts.musicSlider;
    settings.sfxSlider = parts.sfxSlider;
    // The same channel assets the audio manager holds, so the dialog reaches it without knowing
    // it.
    settings.musicVolumeChannel = &reg.Get<FloatEventChannelSO>(assets::MusicVolumeChannel);
    settings.sfxVolumeChannel = &reg.Get<FloatEventChannelSO>(assets::SFXVolumeChannel);
    settings.saveDataChannel = &reg.Get<VoidEventChannelSO>(assets::SaveDataChannel);
    settings.panel = parts.panel;
    settings.dialog = parts.dialog;
    parts.settings = &settings;

    VolumeSettings* owner = &settings;
    parts.closeButton->onClick.Add(parts.closeButton, [owner] { owner->Hide(); });
    // Its keys are its own while it is up: Enter and Escape both close it, and the pause panel under
    // it in a level stays as it was.
    auto& keys = parts.panel->AddComponent<DialogKeys>();
    // Both keys point at the close button, so a key and a tap end in the same Hide call.
    keys.submit = keys.cancel = parts.closeButton;
    parts.panel->SetActive(false);
    return parts;
}

// Only the settings pointer is copied into the handler, so `dialog` itself may be a temporary. It
// must come from BuildVolumeDialog: a default VolumeDialogParts holds a null pointer, which the
// press would follow.
engine::Button& BuildVolumeButton(GameObject& parent, engine::AssetRegistry& reg,
                                  const VolumeDialogParts& dialog, const char* name, Vector2 anchor,
                                  Vector2 position, Vector2 size) {
    VolumeSettings* settings = dialog.settings;
    return ui::Button(
        parent, name, ui::PillPicture(reg, size, kButtonBlue), anchor, position, size,
        [settings] { settings->Show(); }, nullptr, "Sound", 44.f);
}

}  // namespace kitefight
