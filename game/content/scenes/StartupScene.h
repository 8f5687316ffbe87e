#pragma once

namespace engine {
class AssetRegistry;
class GameObject;
class Scene;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class GameSceneSO;
class InitializationLoader;
class LoadEventChannelSO;
class SaveSystem;
class VoidEventChannelSO;
struct ConsentPanelParts;

// What the start-up component works with.
struct StartupAssets {
    GameSceneSO* persistentManagersScene = nullptr;
    GameSceneSO* menuScene = nullptr;
    DataControllerSO* dataController = nullptr;
    LoadEventChannelSO* loadMenuChannel = nullptr;
    VoidEventChannelSO* saveDataChannel = nullptr;
    SaveSystem* saveSystem = nullptr;
};
StartupAssets FindStartupAssets(engine::AssetRegistry& registry);

// The first picture of a run: a sky and the game's name, on the canvas the consent panel shares.
engine::GameObject& BuildStartupBackdrop(engine::Scene& scene);
InitializationLoader& BuildInitializationLoader(engine::Scene& scene);

// Connects the start-up component to its assets and to the consent panel's buttons.
void WireStartup(const StartupAssets& assets, InitializationLoader& loader, const ConsentPanelParts& consent);

// The start-up scene, first of the build. With a developer scene the start goes there instead of the
// menu, without the consent question.
void BuildStartupScene(engine::Scene& scene, GameSceneSO* developerScene);

}  // namespace kitefight
