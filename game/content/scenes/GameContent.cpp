#include "game/content/scenes/GameContent.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "game/ads/Analytics.h"
#include "game/audio/AudioConfigurationSO.h"
#include "game/audio/AudioCueSO.h"
#include "game/content/scenes/AudioRig.h"
#include "game/content/scenes/GameplayScene.h"
#include "game/content/scenes/MenuScene.h"
#include "game/content/scenes/PersistentManagersScene.h"
#include "game/content/scenes/SandboxScene.h"
#include "game/content/scenes/StartupScene.h"
#include "game/content/tables/Catalogue.h"
#include "game/content/tables/GameplayTuningSO.h"
#include "game/content/tables/MenuTuningSO.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/FloatVariableSO.h"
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
    auto& data = reg.Create<DataControllerSO>(assets::DataController);
    reg.Create<InputReader>(assets::InputReaderAsset);
    auto& saveSystem = reg.Create<SaveSystem>(assets::SaveSystemAsset);
    saveSystem._playerData = &data;
    // The record's stored settings are a new game's, so what a save file leaves out or holds in a form
    // that cannot be read stays as a new game has it: full volumes, the tutorial still to come.
    saveSystem.saveData._musicVolume = 1.0f;
    saveSystem.saveData._sfxVolume = 1.0f;
    saveSystem.saveData.showTutorial = true;

    // The mixer, the emitter pool, the audio configurations and the cues; the cues' clips come with
    // the sounds (CreateSoundsAndPictures).
    CreateAudioAssets(reg);
    auto& music = reg.Get<AudioCueSO>(assets::GameplayMusic);

    auto& gameplay = reg.Create<GameSceneSO>(assets::GameplaySceneSO);
    gameplay.sceneName = scenes::Gameplay;
    gameplay.musicTrack = &music;
    auto& menu = reg.Create<GameSceneSO>(assets::MainMenuSceneSO);
    menu.sceneName = scenes::MainMenu;
    menu.musicTrack = &reg.Get<AudioCueSO>(assets::MenuThemeMusic);
    reg.Create<GameSceneSO>(assets::PersistentManagersSceneSO).sceneName = scenes::PersistentManagers;
    reg.Create<GameSceneSO>(assets::SandboxSceneSO).sceneName = scenes::Sandbox;
    reg.Create<FloatVariableSO>(assets::SceneLoadProgress);

    // Shared materials: the environment set-up recolours them for every object that uses them.
    reg.Create<engine::Material>(assets::GroundMaterial, engine::Color{0.36f, 0.55f, 0.27f, 1.f});
    reg.Create<engine::Material>(assets::EnvironmentMaterial);
    reg.Create<engine::Material>(assets::PlayerReelMaterial, engine::Color{0.86f, 0.12f, 0.18f, 1.f});
    reg.Create<engine::Material>(assets::EnemyStringMaterial, engine::Color{0.15f, 0.13f, 0.12f, 0.9f});
    // The glow of an enemy string the player's string can reach.
    reg.Create<engine::Material>(assets::ReachableStringMaterial, engine::Color{1.f, 0.8f, 0.2f, 1.f});

    reg.Create<GameplayTuningSO>(assets::GameplayTuning);
    reg.Create<MenuTuningSO>(assets::MenuTuning);

    auto& analytics = reg.Create<AnalyticsAsset>("Analytics");
    analytics.sink = std::make_unique<JsonLinesAnalytics>();
}

// The scene descriptor of a content scene a developer start may go to; null for any other name.
GameSceneSO* ContentSceneNamed(engine::AssetRegistry& reg, std::string_view name) {
    for (const char* asset : {assets::MainMenuSceneSO, assets::GameplaySceneSO, assets::SandboxSceneSO}) {
        GameSceneSO& scene = reg.Get<GameSceneSO>(asset);
        if (scene.sceneName == name) return &scene;
    }
    return nullptr;
}

// The sounds and the pictures of the items: what takes time to make. The first kite, reel and
// environment are chosen until the player picks in the menu (a developer start keeps them).
void CreateSoundsAndPictures(engine::AssetRegistry& reg) {
    CreateSounds(reg);

    Catalogue& catalogue = CreateCatalogue(reg);
    auto& data = reg.Get<DataControllerSO>(assets::DataController);
    data.selectedKite = catalogue.kites.front()->sprite;
    data.selectedReelColor = catalogue.reels.front()->reelColor;
    data.selectedEnvironment = catalogue.environments.front();
}

// A scene builder that has the sounds and pictures made first (once per run).
engine::SceneManager::Builder WithContentAssets(void (*build)(engine::Scene&)) {
    return [build](engine::Scene& scene) {
        EnsureContentAssets(engine::World::Current().assets());
        build(scene);
    };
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

    GameSceneSO* developerScene = nullptr;
    if (options.startScene || options.level) {
        const std::string name = options.startScene.value_or(scenes::Gameplay);
        // Starting "in" the start-up scene is the ordinary start.
        if (name != scenes::Startup) {
            developerScene = ContentSceneNamed(reg, name);
            if (developerScene == nullptr) return {};
        }
    }

    // Build order: the start-up scene first.
    world.scenes().Register(scenes::Startup, [developerScene](engine::Scene& scene) {
        BuildStartupScene(scene, developerScene);
    });
    // The persistent managers come in right after the first frame and make the rest of the content;
    // a scene loaded on its own (tests, benchmarks) makes it too.
    world.scenes().Register(scenes::PersistentManagers, WithContentAssets(BuildPersistentManagersScene));
    world.scenes().Register(scenes::MainMenu, WithContentAssets(BuildMenuScene));
    world.scenes().Register(scenes::Gameplay, WithContentAssets(BuildGameplayScene));
    world.scenes().Register(scenes::Sandbox, WithContentAssets(BuildSandboxScene));

    reg.Get<DataControllerSO>(assets::DataController).selectedLevel = options.level.value_or(0);
    if (!options.deferContentAssets) EnsureContentAssets(reg);
    return scenes::Startup;
}

void EnsureContentAssets(engine::AssetRegistry& registry) {
    if (registry.Find<engine::AudioClip>("Sfx_FightLoop") == nullptr) CreateSoundsAndPictures(registry);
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
