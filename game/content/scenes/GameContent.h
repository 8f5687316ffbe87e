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
inline constexpr const char* Gameplay = "Gameplay";
inline constexpr const char* Sandbox = "Sandbox";
inline constexpr const char* MainMenu = "MainMenu";
// Developer scene: the menu path on its own.
inline constexpr const char* Menu = "Menu";
}  // namespace scenes

struct ContentOptions {
    std::optional<std::string> startScene;  // developer option: start straight in this scene
    std::optional<int> level;               // level index for a direct start in the gameplay scene
    bool windowed = false;                  // a window is open (the default start differs)
};

// Creates every data asset (channels, player data, items, pictures, sounds) and registers every scene
// with the world. Returns the name of the scene to open first.
std::string InstallContent(engine::World& world, const ContentOptions& options);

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
inline constexpr const char* GameplaySceneSO = "GameplayScene";
inline constexpr const char* MainMenuSceneSO = "MainMenuScene";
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
