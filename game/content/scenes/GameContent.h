#pragma once

#include <optional>
#include <string>

namespace engine {
class AssetRegistry;
class Sprite;
class World;
}  // namespace engine

namespace kitefight {

class DataControllerSO;

// Scene names, as registered in build order.
namespace scenes {
inline constexpr const char* Startup = "Startup";
inline constexpr const char* PersistentManagers = "PersistentManagers";
inline constexpr const char* MainMenu = "MainMenu";
inline constexpr const char* Gameplay = "Gameplay";
inline constexpr const char* Sandbox = "Sandbox";
}  // namespace scenes

struct ContentOptions {
    // Developer option: after the persistent managers have read the save, go straight to this
    // content scene (no consent question) instead of the menu. A level alone means the gameplay scene.
    std::optional<std::string> startScene;
    std::optional<int> level;  // level index for a direct start in the gameplay scene
    // The sounds and the item pictures take most of the start's time: when set they are made as the
    // persistent managers come in (after the start-up scene's first frame), not here.
    bool deferContentAssets = false;
};

// Creates every data asset (channels, player data, items, pictures, sounds) and registers every scene
// with the world. Returns the name of the scene to open first (the start-up scene), or an empty
// string when the developer start names no content scene of the build.
std::string InstallContent(engine::World& world, const ContentOptions& options);

// Makes the sounds and the item pictures unless they are there already.
void EnsureContentAssets(engine::AssetRegistry& registry);

// The player data asset of the run (null before InstallContent).
DataControllerSO* FindPlayerData(engine::World& world);
// The asset name of a sprite, for dumps and logs.
std::string SpriteName(const engine::Sprite* sprite);
// The analytics service of the run.
class Analytics;
Analytics* AnalyticsOf(engine::AssetRegistry& registry);
// Forgets the game's own files in the data folder, as on a first run.
void ForgetGameFiles();

// Asset names of the game's data assets.
namespace assets {
inline constexpr const char* DataController = "DataController";
inline constexpr const char* InputReaderAsset = "InputReader";
inline constexpr const char* SaveSystemAsset = "SaveSystem";
inline constexpr const char* GameplaySceneSO = "GameplayScene";
inline constexpr const char* MainMenuSceneSO = "MainMenuScene";
inline constexpr const char* PersistentManagersSceneSO = "PersistentManagersScene";
inline constexpr const char* SandboxSceneSO = "SandboxScene";
inline constexpr const char* SceneLoadProgress = "SceneLoadProgress";
inline constexpr const char* GroundMaterial = "GroundMaterial";
inline constexpr const char* EnvironmentMaterial = "EnvironmentMaterial";
inline constexpr const char* PlayerReelMaterial = "PlayerReelMaterial";
inline constexpr const char* EnemyStringMaterial = "EnemyStringMaterial";
inline constexpr const char* ReachableStringMaterial = "ReachableStringMaterial";
inline constexpr const char* GameplayTuning = "GameplayTuning";
inline constexpr const char* MenuTuning = "MenuTuning";
inline constexpr const char* EnemyKiteTemplate = "EnemyKiteTemplate";
inline constexpr const char* MusicConfig = "MusicConfig";
inline constexpr const char* SfxConfig = "SfxConfig";
inline constexpr const char* DuringPeechaSFX = "DuringPeechaSFX";
inline constexpr const char* PeechaWonSFX = "PeechaWonSFX";
inline constexpr const char* PeechaLostSFX = "PeechaLostSFX";
}  // namespace assets

}  // namespace kitefight
