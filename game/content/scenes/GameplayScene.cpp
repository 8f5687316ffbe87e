/*
 * Assembles the whole gameplay scene: assets are gathered from the registry, the builders create
 * the world, player, audio, level and interface objects, and the wiring calls then connect them.
 * Wiring comes after the builders because it takes pointers from several of them at once. No enemy
 * is placed here; the level manager receives a template to make them from.
 */
#include "game/content/scenes/GameplayScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GroundRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/QuadRenderer.h"
#include "engine/ui/Button.h"
#include "game/ads/Analytics.h"
#include "game/ads/GameAnalytics.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueEventChannelSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/audio/AudioPlayer.h"
#include "game/content/scenes/AdService.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameContent.h"
#include "game/content/scenes/GameplayParts.h"
#include "game/content/scenes/GameplayScissor.h"
#include "game/content/tables/Catalogue.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/InputReader.h"
#include "game/core/KiteSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/EnvironmentManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"

namespace kitefight {

using engine::GameObject;
using engine::Quaternion;

namespace {

// The enemy template is content like the pictures: made once and kept in the registry for the run.
struct EnemyTemplateAsset : engine::Asset {
    // Filled in straight after the asset is created in GameplayAssetsOf and left alone by later
    // calls.
    engine::ObjectTemplate value;
};

}  // namespace

// Collects pointers to objects that the registry goes on owning, so the returned struct is cheap
// to copy into callbacks. Get hands back references, while Find can give null, which is how a
// template not made yet is recognised further down.
GameplayAssets GameplayAssetsOf(engine::AssetRegistry& reg) {
    GameplayAssets a;
    a.tuning = &reg.Get<GameplayTuningSO>(assets::GameplayTuning);
    a.dataController = &reg.Get<DataControllerSO>(assets::DataController);
    a.inputReader = &reg.Get<InputReader>(assets::InputReaderAsset);

    a.groundMat = &reg.Get<engine::Material>(assets::GroundMaterial);
    a.envMat = &reg.Get<engine::Material>(assets::EnvironmentMaterial);
    a.reelMat = &reg.Get<engine::Material>(assets::PlayerReelMaterial);
    a.enemyStringMat = &reg.Get<engine::Material>(assets::EnemyStringMaterial);
    a.reachableStringMat = &reg.Get<engine::Material>(assets::ReachableStringMaterial);
    const Catalogue& catalogue = CreateCatalogue(reg);
    a.enemyKiteSprites = catalogue.enemyKiteSprites;
    // The first kite's picture doubles as the counter icon, so the catalogue must hold at least
    // one kite: front() on an empty list is undefined.
    a.counterIcon = catalogue.kites.front()->sprite;

    a.mainMenuScene = &reg.Get<GameSceneSO>(assets::MainMenuSceneSO);
    a.gameplayScene = &reg.Get<GameSceneSO>(assets::GameplaySceneSO);
    a.loadMainMenuChannel = &reg.Get<LoadEventChannelSO>(assets::LoadMenuChannel);
    a.loadGameplayChannel = &reg.Get<LoadEventChannelSO>(assets::LoadGameplayChannel);
    a.saveDataEventChannel = &reg.Get<VoidEventChannelSO>(assets::SaveDataChannel);
    a.PeechaWinChannel = &reg.Get<VoidEventChannelSO>(assets::PeechaWinChannel);
    a.PeechaLoseChannel = &reg.Get<VoidEventChannelSO>(assets::PeechaLoseChannel);
    // Events go through the analytics start-up of the menu: none is sent before it has run.
    a.analytics = &GameAnalyticsOf(reg);

    a.musicConfig = &reg.Get<AudioConfigurationSO>(assets::MusicConfig);
    a.sfxConfig = &reg.Get<AudioConfigurationSO>(assets::SfxConfig);
    a.sceneReadyChannel = &reg.Get<VoidEventChannelSO>(assets::SceneReadyChannel);
    a.musicChannel = &reg.Get<AudioCueEventChannelSO>(assets::MusicChannel);
    a.sfxChannel = &reg.Get<AudioCueEventChannelSO>(assets::SFXChannel);
    a.duringPeechaSFX = &reg.Get<AudioCueSO>(assets::DuringPeechaSFX);
    a.peechaWonSFX = &reg.Get<AudioCueSO>(assets::PeechaWonSFX);
    a.peechaLostSFX = &reg.Get<AudioCueSO>(assets::PeechaLostSFX);

    auto* enemy = reg.Find<EnemyTemplateAsset>(assets::EnemyKiteTemplate);
    if (!enemy) {
        enemy = &reg.Create<EnemyTemplateAsset>(assets::EnemyKiteTemplate);
        // The template keeps a copy of `a` as it stands at this moment. The tuning, the enemy
        // string material and the kite sprites that BuildEnemy reads must therefore be filled in
        // above; enemyTemplate is still unset in that copy, and BuildEnemy does not use it.
        enemy->value = MakeEnemyTemplate(a);
    }
    // Points into the registry's asset and not at a local, so it stays valid after this function
    // returns.
    a.enemyTemplate = &enemy->value;
    return a;
}

WorldParts BuildWorld(engine::Scene& scene, const GameplayAssets& assets) {
    const GameplayTuningSO& tuning = *assets.tuning;
    WorldParts world;
    GameObject& camera = scene.CreateObject("Main Camera");
    camera.transform().SetPosition(tuning.cameraPosition);
    // The sign is flipped: a cameraPitchUp of 10 becomes a turn of -10 degrees about x.
    camera.transform().SetRotation(Quaternion::Euler(-tuning.cameraPitchUp, 0.f, 0.f));
    world.camera = &camera.AddComponent<engine::Camera>();
    world.camera->fieldOfView = tuning.fieldOfView;
    world.camera->nearClipPlane = tuning.nearClipPlane;
    world.camera->farClipPlane = tuning.farClipPlane;

    world.environment = &scene.CreateObject("Environment").AddComponent<EnvironmentManager>();
    scene.CreateObject("Ground").AddComponent<engine::GroundRenderer>().material = assets.groundMat;
    const int strips = tuning.surroundingsStrips;
    for (int i = 0; i < strips; ++i) {
        GameObject& backdrop = scene.CreateObject("Surroundings" + std::to_string(i + 1));
        // Centres the row of strips on x = 0. Three strips get offsets -1, 0 and 1, four get -1.5,
        // -0.5, 0.5 and 1.5; multiplied by the strip width, neighbours meet edge to edge. A count
        // of zero makes no backdrop.
        const float offset = static_cast<float>(i) - static_cast<float>(strips - 1) * 0.5f;
        backdrop.transform().SetPosition({offset * tuning.surroundingsWidth, 0.f, tuning.surroundingsDepth});
        auto& quad = backdrop.AddComponent<engine::QuadRenderer>();
        quad.size = {tuning.surroundingsWidth, tuning.surroundingsHeight};
        // With the pivot at zero height the strip rises from y = 0 and is not centred on it.
        quad.pivot = {0.5f, 0.f};
        // The strips share one material, the same one WireWorld gives to the EnvironmentManager,
        // so a change made to it shows on the whole backdrop.
        quad.material = assets.envMat;
    }
    return world;
}

// Adds the bare component; its channels and configurations arrive in WireAudioPlayer.
AudioPlayer& BuildAudioPlayer(engine::Scene& scene) {
    return scene.CreateObject("AudioPlayer").AddComponent<AudioPlayer>();
}

// Both managers live on one object and know nothing of each other or the interface until
// WireLevelFlow fills their fields.
LevelParts BuildLevel(engine::Scene& scene) {
    LevelParts level;
    level.root = &scene.CreateObject("GameManager");
    level.levelManager = &level.root->AddComponent<LevelManager>();
    level.game = &level.root->AddComponent<GameManager>();
    return level;
}

// Needs a current World, whose registry supplies the assets. The order follows what the calls
// take: the canvas before the HUD, hints and panels, the HUD before the scissor, and the panels
// before the sound button that sits in the pause box.
void BuildGameplayScene(engine::Scene& scene) {
    engine::AssetRegistry& reg = engine::World::Current().assets();
    const GameplayAssets assets = GameplayAssetsOf(reg);
    GameplayParts parts;
    parts.world = BuildWorld(scene, assets);
    parts.player = BuildPlayerRig(scene, assets);
    parts.audioPlayer = &BuildAudioPlayer(scene);
    parts.level = BuildLevel(scene);
    GameObject& canvas = BuildGameplayCanvas(scene);
    parts.hud = BuildHud(reg, canvas, assets);
    parts.hints = BuildHints(reg, scene, canvas);
    const ScissorParts scissor = BuildScissor(reg, scene, parts.hud);
    parts.panels = BuildPanels(reg, canvas);
    // The sound settings open from the pause panel and show above it.
    const VolumeDialogParts volume = BuildVolumeDialog(canvas, reg);
    BuildVolumeButton(*parts.panels.pauseBox, reg, volume, "PauseSoundButton", {1.f, 0.f}, {-150.f, 80.f},
                      {230.f, 96.f});
    // By now `parts` is complete; the wiring dereferences its pointers without checks.
    WireGameplay(parts, assets);
    WireScissor(scissor, parts.hints, ScissorAssetsOf(reg));
    // The ad the scissor offer asks for covers the whole screen: the level waits under it, paused, as
    // when the player leaves the game, so no fight goes on where they cannot see it.
    GameManager* game = parts.level.game;
    // The second listener on this button: WireScissor has already added the one that asks for the
    // ad. The pointer is captured by value because `parts` is gone once this function returns,
    // while the button goes on calling.
    scissor.button->onClick.Add(game, [game] { game->Pause(); });
}

}  // namespace kitefight
