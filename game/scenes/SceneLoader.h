#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class AsyncOperation;
}

namespace kitefight {

class BoolEventChannelSO;
class FadeEventChannelSO;
class FloatVariableSO;
class GameSceneSO;
class LoadEventChannelSO;
class VoidEventChannelSO;

// The one component that changes scenes. It lives in the persistent-managers scene and keeps one
// content scene loaded beside it. A request on either load channel: fade out (if asked), wait
// `fadeDuration` of game time, unload the content scene it loaded last, load the new one with its
// activation held while the progress goes to the loading screen, hold for two seconds of real time,
// activate it, make it the active scene, hide the loading screen, fade in (if asked) and raise the
// scene-ready channel. A request while a load is under way is dropped.
//
// A scene that is not part of the build, or whose load cannot start, is not fatal: the loader logs
// an error, takes down what it put up (loading screen, fade), and serves the next request; the
// current scene stays.
class SceneLoader : public engine::Component {
public:
    // The hold between the finished load and its activation, real time: the loading bar's second
    // half fills over it.
    static constexpr double kHoldMilliseconds = 2000.0;
    // A held-back load stops at this progress.
    static constexpr float kLoadedProgress = 0.9f;

    // Scene settings.
    FloatVariableSO* sceneLoadProgress = nullptr;
    LoadEventChannelSO* loadMenu = nullptr;
    LoadEventChannelSO* loadGameplay = nullptr;
    BoolEventChannelSO* toggleLoadingScreen = nullptr;
    VoidEventChannelSO* onSceneReady = nullptr;
    FadeEventChannelSO* fadeRequestChannel = nullptr;

    // Run time.
    GameSceneSO* sceneToLoad = nullptr;
    GameSceneSO* currentlyLoadedScene = nullptr;
    bool showLoadingScreen = false;
    bool shouldFadeScreen = false;
    // Seconds of the fades and of the wait before unloading; fixed.
    float fadeDuration = 0.5f;
    bool isLoading = false;

    SceneLoader();
    ~SceneLoader() override;

    // The handler on both load channels.
    void SetupSceneLoad(GameSceneSO* locationToLoad, bool showLoading, bool fadeScreen);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine UnloadPreviousScene();
    engine::Routine LoadNewScene();
    void OnNewSceneLoaded();
    // Gives up the request being served: logs why, puts the screen back and accepts requests again.
    void AbandonLoad();

    std::shared_ptr<engine::AsyncOperation> _loading;
    bool _loadingScreenShown = false;
    // Lets a load's completion callback find out that this loader has gone.
    std::shared_ptr<SceneLoader*> _self;
};

}  // namespace kitefight
