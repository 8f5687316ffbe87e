#include "game/scenes/SceneLoader.h"

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/TexturePainter.h"
#include "game/core/BoolEventChannelSO.h"
#include "game/core/FadeEventChannelSO.h"
#include "game/core/FloatVariableSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"

namespace kitefight {

SceneLoader::SceneLoader() : _self(std::make_shared<SceneLoader*>(this)) {}

SceneLoader::~SceneLoader() { *_self = nullptr; }

void SceneLoader::OnEnable() {
    loadMenu->OnLoadingRequested.Add(this, &SceneLoader::SetupSceneLoad);
    loadGameplay->OnLoadingRequested.Add(this, &SceneLoader::SetupSceneLoad);
}

void SceneLoader::OnDisable() {
    loadMenu->OnLoadingRequested.Remove(this, &SceneLoader::SetupSceneLoad);
    loadGameplay->OnLoadingRequested.Remove(this, &SceneLoader::SetupSceneLoad);
}

void SceneLoader::SetupSceneLoad(GameSceneSO* locationToLoad, bool showLoading, bool fadeScreen) {
    if (isLoading) return;
    sceneToLoad = locationToLoad;
    showLoadingScreen = showLoading;
    shouldFadeScreen = fadeScreen;
    isLoading = true;
    StartCoroutine(UnloadPreviousScene());
}

engine::Routine SceneLoader::UnloadPreviousScene() {
    if (shouldFadeScreen) fadeRequestChannel->FadeOut(fadeDuration);
    co_await engine::WaitForSeconds{fadeDuration};

    // Check before anything goes away: a request for a scene the build does not have must leave the
    // player where they are.
    engine::SceneManager& scenes = engine::World::Current().scenes();
    if (sceneToLoad == nullptr || !scenes.IsRegistered(sceneToLoad->sceneName)) {
        AbandonLoad();
        co_return;
    }
    if (currentlyLoadedScene != nullptr && scenes.GetSceneByName(currentlyLoadedScene->sceneName) != nullptr)
        scenes.UnloadSceneAsync(currentlyLoadedScene->sceneName);
    StartCoroutine(LoadNewScene());
}

engine::Routine SceneLoader::LoadNewScene() {
    if (showLoadingScreen) {
        sceneLoadProgress->value = 0.f;
        toggleLoadingScreen->RaiseEvent(true);
        _loadingScreenShown = true;
    }
    _loading = engine::World::Current().scenes().LoadSceneAsync(sceneToLoad->sceneName);
    if (!_loading) {
        // The scene it replaces is already on its way out; nothing is left to stay in.
        currentlyLoadedScene = nullptr;
        AbandonLoad();
        co_return;
    }
    _loading->allowSceneActivation = false;
    std::weak_ptr<SceneLoader*> self = _self;
    _loading->OnCompleted([self](engine::AsyncOperation&) {
        if (auto loader = self.lock(); loader && *loader) (*loader)->OnNewSceneLoaded();
    });

    // Loading advances between frames, so the progress is read once per frame, never in a busy loop.
    for (;;) {
        sceneLoadProgress->value = _loading->progress();
        if (_loading->progress() >= kLoadedProgress) break;
        co_await engine::NextFrame{};
    }
    sceneLoadProgress->value = 1.f;
    // The new scene's pictures are painted behind the loading screen while it holds, so its first
    // frames (and its panels opening later) paint nothing while the player waits.
    if (engine::TexturePainter* painter = engine::TexturePainter::Current())
        painter->PrepareAll(engine::World::Current().assets());
    co_await engine::WaitForSecondsRealtime{kHoldMilliseconds / 1000.0};
    _loading->allowSceneActivation = true;
}

void SceneLoader::OnNewSceneLoaded() {
    engine::SceneManager& scenes = engine::World::Current().scenes();
    currentlyLoadedScene = sceneToLoad;
    scenes.SetActiveScene(_loading ? _loading->scene() : scenes.GetSceneByName(sceneToLoad->sceneName));
    _loading.reset();
    isLoading = false;
    if (showLoadingScreen) toggleLoadingScreen->RaiseEvent(false);
    _loadingScreenShown = false;
    if (shouldFadeScreen) fadeRequestChannel->FadeIn(fadeDuration);
    onSceneReady->RaiseEvent();
}

void SceneLoader::AbandonLoad() {
    engine::Log::Error("The scene '{}' could not be loaded; the current scene stays.",
                       sceneToLoad != nullptr ? sceneToLoad->sceneName : std::string("(none)"));
    _loading.reset();
    isLoading = false;
    if (_loadingScreenShown) toggleLoadingScreen->RaiseEvent(false);
    _loadingScreenShown = false;
    if (shouldFadeScreen) fadeRequestChannel->FadeIn(fadeDuration);
}

}  // namespace kitefight
