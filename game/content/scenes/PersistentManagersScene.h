#pragma once

namespace engine {
class AssetRegistry;
class GameObject;
class Image;
class Scene;
}  // namespace engine

namespace kitefight {

class BoolEventChannelSO;
class FadeController;
class FadeEventChannelSO;
class FloatVariableSO;
class LoadEventChannelSO;
class DataControllerSO;
class FloatEventChannelSO;
class LoadingInterfaceController;
class SaveManager;
class SaveSystem;
class SceneLoader;
class VoidEventChannelSO;

// The assets the scene flow's components meet through.
struct SceneFlowAssets {
    FloatVariableSO* sceneLoadProgress = nullptr;
    LoadEventChannelSO* loadMenu = nullptr;
    LoadEventChannelSO* loadGameplay = nullptr;
    BoolEventChannelSO* toggleLoadingScreen = nullptr;
    VoidEventChannelSO* onSceneReady = nullptr;
    FadeEventChannelSO* fadeChannel = nullptr;
    // The save manager's.
    VoidEventChannelSO* saveDataChannel = nullptr;
    DataControllerSO* dataController = nullptr;
    SaveSystem* saveSystem = nullptr;
    FloatEventChannelSO* musicVolumeChannel = nullptr;
    FloatEventChannelSO* sfxVolumeChannel = nullptr;
};
SceneFlowAssets FindSceneFlowAssets(engine::AssetRegistry& registry);

// The loading screen: its controller on an always-active canvas, the screen itself (hidden until a
// load shows it) and the bar's fill.
struct LoadingScreenParts {
    LoadingInterfaceController* controller = nullptr;
    engine::GameObject* loadingInterface = nullptr;
    engine::Image* fillImage = nullptr;
};

// The full-screen fade image over the content scenes and its controller.
struct FadeParts {
    FadeController* controller = nullptr;
    engine::Image* fadeImage = nullptr;
};

struct PersistentManagersParts {
    SceneLoader* sceneLoader = nullptr;
    LoadingScreenParts loadingScreen;
    FadeParts fade;
    SaveManager* saveManager = nullptr;
};

// Draw order of the scene flow's canvases: the fade covers every content scene, and the loading
// screen sits over the fade, so a faded-out change still shows its progress.
inline constexpr int kFadeSortingOrder = 900;
inline constexpr int kLoadingScreenSortingOrder = 1000;

SceneLoader& BuildSceneLoader(engine::Scene& scene);
LoadingScreenParts BuildLoadingScreen(engine::Scene& scene, engine::AssetRegistry& registry);
FadeParts BuildFadeImage(engine::Scene& scene);
// The save manager reads the save when it is created, so its object comes after every object that
// listens to what it announces (the audio manager's volume channels).
SaveManager& BuildSaveManager(engine::Scene& scene);

// Connects the scene loader, the loading screen, the fade and the save manager to the shared assets.
void WirePersistentManagers(const SceneFlowAssets& assets, const PersistentManagersParts& parts);

// The scene that stays loaded for the whole run: scene loader, loading screen, fade image and save
// manager (the audio manager and the rewarded-ad service join it when they exist).
void BuildPersistentManagersScene(engine::Scene& scene);

}  // namespace kitefight
