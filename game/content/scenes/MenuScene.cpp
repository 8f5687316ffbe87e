#include "game/content/scenes/MenuScene.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/content/pictures/PictureName.h"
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

    // NOTE: the menu's sound goes here: the jukebox (BuildJukebox from AudioRig.h) as a scene root, and
    // the sound settings dialog, whose open button belongs in parts.main.settingsSlot.
    // NOTE: the analytics start-up (GAInitializer) goes here too, as a root object of this scene.
}

}  // namespace kitefight
