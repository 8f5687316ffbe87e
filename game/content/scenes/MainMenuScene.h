#pragma once

namespace engine {
class AssetRegistry;
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class GameSceneSO;
class LoadEventChannelSO;

// The plain main menu: the game's name, the level that Play starts and the Play button.
struct MainMenuParts {
    engine::GameObject* canvas = nullptr;
    engine::Text* levelText = nullptr;
    engine::Button* play = nullptr;
};

struct MainMenuAssets {
    DataControllerSO* dataController = nullptr;
    GameSceneSO* gameplayScene = nullptr;
    LoadEventChannelSO* loadGameplayChannel = nullptr;
};
MainMenuAssets FindMainMenuAssets(engine::AssetRegistry& registry);

MainMenuParts BuildMainMenu(engine::Scene& scene, engine::AssetRegistry& registry);

// Play starts the highest open level: it writes the level into the player data and requests the
// gameplay scene on the load-gameplay channel, with the loading screen and a fade.
void WireMainMenu(const MainMenuAssets& assets, const MainMenuParts& parts);

void BuildMainMenuScene(engine::Scene& scene);

}  // namespace kitefight
