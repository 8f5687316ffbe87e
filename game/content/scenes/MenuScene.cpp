#include "game/content/scenes/MenuScene.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/content/pictures/PictureName.h"
#include "game/content/scenes/AdService.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/MenuParts.h"
#include "game/content/tables/Catalogue.h"
#include "game/content/tables/MenuTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"

namespace kitefight {

MenuAssets MenuAssetsOf(engine::AssetRegistry& reg) {
    MenuAssets a;
    auto* tuning = reg.Find<MenuTuningSO>(assets::MenuTuning);
    if (tuning == nullptr) tuning = &reg.Create<MenuTuningSO>(assets::MenuTuning);
    a.tuning = tuning;
    a.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    const Catalogue& catalogue = CreateCatalogue(reg);
    a.kites = catalogue.kites;
    a.reels = catalogue.reels;
    a.environments = catalogue.environments;
    // Painted here, while the scene loads behind the loading screen, and kept for the run: opening the
    // menu again paints nothing.
    for (const MenuTuningSO::Backdrop& backdrop : tuning->backdrops)
        a.backgrounds.push_back(Pictures::MenuBackground(
            reg, backdrop.scenery, backdrop.light,
            Pictures::SuggestedGroundColor(backdrop.scenery, backdrop.light), backdrop.seed));
    a.gameplayScene = &reg.Get<GameSceneSO>(assets::GameplaySceneSO);
    a.loadGameplayChannel = &reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel);
    return a;
}

void BuildMenuScene(engine::Scene& scene) {
    engine::AssetRegistry& reg = engine::World::Current().assets();
    const MenuAssets assets = MenuAssetsOf(reg);
    const MenuParts parts = BuildMenuParts(scene, reg, assets);
    WireMenu(parts, assets);

    // Sound: the menu's audio player asks for the menu theme when the scene is ready; the jukebox
    // offers the other tracks; the sound settings open from the main panel's top right.
    engine::GameObject& canvas = *parts.canvas.canvas;
    AudioPlayer& audioPlayer = BuildAudioPlayer(canvas, reg, &reg.Get<GameSceneSO>(assets::MainMenuSceneSO));
    BuildJukebox(canvas, reg, audioPlayer, {1.f, 1.f}, {-230.f, -110.f}, parts.canvas.pageButtons);
    const VolumeDialogParts volume = BuildVolumeDialog(canvas, reg);
    BuildVolumeButton(*parts.main.settingsSlot, reg, volume, "MenuSoundButton", {0.5f, 0.5f}, {-40.f, 0.f},
                      {240.f, 110.f});

    // Analytics start here: after the privacy consent, before the first level.
    BuildAnalyticsStart(scene.CreateObject("GAInitializer"), reg);
}

}  // namespace kitefight
