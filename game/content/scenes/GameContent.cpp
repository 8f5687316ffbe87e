#include "game/content/scenes/GameContent.h"

#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/ads/Analytics.h"
#include "game/audio/AudioCueSO.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/MenuScene.h"
#include "game/content/scenes/SandboxScene.h"
#include "game/content/tables/Catalogue.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/content/tables/MenuTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/InputReader.h"
#include "game/core/KiteSO.h"
#include "game/core/ReelSO.h"
#include "game/gameplay/EnemyKiteString.h"
#include "game/persistence/SaveSystem.h"

namespace kitefight {

namespace {

// Keeps the run's analytics sink alive beside the other assets.
struct AnalyticsAsset : engine::Asset {
    std::unique_ptr<Analytics> sink;
};

void CreateDataAssets(engine::AssetRegistry& reg) {
    CreateChannelAssets(reg);
    reg.Create<DataControllerSO>(assets::DataController);
    reg.Create<InputReader>(assets::InputReaderAsset);

    // Sounds, cues, the mixer, the emitter pool and the audio configurations.
    CreateAudioAssets(reg);
    auto& music = reg.Get<AudioCueSO>(assets::GameplayMusic);

    auto& gameplay = reg.Create<GameSceneSO>(assets::GameplaySceneSO);
    gameplay.sceneName = scenes::Gameplay;
    gameplay.musicTrack = &music;
    auto& menu = reg.Create<GameSceneSO>(assets::MainMenuSceneSO);
    menu.sceneName = scenes::MainMenu;

    // Shared materials: the environment set-up recolours them for every object that uses them.
    reg.Create<engine::Material>(assets::GroundMaterial, engine::Color{0.36f, 0.55f, 0.27f, 1.f});
    reg.Create<engine::Material>(assets::EnvironmentMaterial);
    reg.Create<engine::Material>(assets::PlayerReelMaterial, engine::Color{0.86f, 0.12f, 0.18f, 1.f});
    reg.Create<engine::Material>(assets::EnemyStringMaterial, engine::Color{0.15f, 0.13f, 0.12f, 0.9f});
    // The glow of an enemy string the player's string can reach.
    reg.Create<engine::Material>(assets::ReachableStringMaterial, engine::Color{1.f, 0.8f, 0.2f, 1.f});

    CreateCatalogue(reg);
    reg.Create<GameplayTuningSO>(assets::GameplayTuning);
    reg.Create<MenuTuningSO>(assets::MenuTuning);

    auto& analytics = reg.Create<AnalyticsAsset>("Analytics");
    analytics.sink = std::make_unique<JsonLinesAnalytics>();
}

// Until the menus exist, a direct start picks the first kite, reel and environment.
void ChooseDefaultItems(engine::AssetRegistry& reg, int level) {
    Catalogue& catalogue = CreateCatalogue(reg);
    auto& data = reg.Get<DataControllerSO>(assets::DataController);
    data.selectedKite = catalogue.kites.front()->sprite;
    data.selectedReelColor = catalogue.reels.front()->reelColor;
    data.selectedEnvironment = catalogue.environments.front();
    data.selectedLevel = level;
}

}  // namespace

Analytics* AnalyticsOf(engine::AssetRegistry& registry) {
    auto* asset = registry.Find<AnalyticsAsset>("Analytics");
    return asset ? asset->sink.get() : nullptr;
}

std::string InstallContent(engine::World& world, const ContentOptions& options) {
    engine::AssetRegistry& reg = world.assets();
    if (engine::Layers::NameToLayer(EnemyKiteString::kLayerName) < 0)
        engine::Layers::Define(EnemyKiteString::kLayerName);
    if (!reg.Find<DataControllerSO>(assets::DataController)) CreateDataAssets(reg);

    // Build order: the start-up scene first.
    world.scenes().Register(scenes::Startup, nullptr);
    world.scenes().Register(scenes::Gameplay, BuildGameplayScene);
    world.scenes().Register(scenes::Sandbox, BuildSandboxScene);
    world.scenes().Register(scenes::Menu, BuildMenuScene);

    ChooseDefaultItems(reg, options.level.value_or(0));
    if (options.startScene) return *options.startScene;
    return options.windowed ? scenes::Gameplay : scenes::Startup;
}

DataControllerSO* FindPlayerData(engine::World& world) {
    return world.assets().Find<DataControllerSO>(assets::DataController);
}

std::string SpriteName(const engine::Sprite* sprite) { return sprite ? sprite->name() : std::string(); }

void ForgetGameFiles() {
    // The files the game's own defaults name, and what it kept aside of them; nothing else.
    const SaveSystem saves;
    const std::string analytics = JsonLinesAnalytics::kDefaultFileName;
    for (const std::string& name :
         {saves.saveFilename, saves.backupSaveFilename, SaveSystem::CorruptFilename(saves.saveFilename),
          SaveSystem::CorruptFilename(saves.backupSaveFilename), analytics, analytics + ".1"})
        if (engine::DataFolder::Exists(name)) engine::DataFolder::Delete(name);
}

}  // namespace kitefight
