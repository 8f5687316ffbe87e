/*
 * Listens on the menu and gameplay load channels for as long as the object lives, and turns a
 * request into an unload of the active scene and a load of the requested one, both asynchronous,
 * with the new scene made active once its load completes.
 */
#include "app/DevSceneSwitcher.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/core/GameAssets.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"

namespace kitefight {

namespace {
LoadEventChannelSO* Channel(const char* name) {
    return engine::World::Current().assets().Find<LoadEventChannelSO>(name);
}
}  // namespace

DevSceneSwitcher::DevSceneSwitcher() {
    for (const char* name : {assets::LoadMenuChannel, assets::LoadGameplayChannel})
        if (auto* channel = Channel(name)) channel->OnLoadingRequested.Add(this, &DevSceneSwitcher::OnLoadRequested);
}

DevSceneSwitcher::~DevSceneSwitcher() {
    for (const char* name : {assets::LoadMenuChannel, assets::LoadGameplayChannel})
        if (auto* channel = Channel(name)) channel->OnLoadingRequested.Remove(this, &DevSceneSwitcher::OnLoadRequested);
}

void DevSceneSwitcher::OnLoadRequested(GameSceneSO* scene, bool, bool) {
    if (_loading && !_loading->isDone()) return;
    if (!scene) return;
    engine::SceneManager& scenes = engine::World::Current().scenes();
    // Checked before anything is unloaded, so a request for an unregistered scene leaves the
    // current one up.
    if (!scenes.IsRegistered(scene->sceneName)) {
        engine::Log::Warning("The scene '{}' is not part of this build yet; staying here.", scene->sceneName);
        return;
    }
    if (engine::Scene* current = scenes.GetActiveScene()) scenes.UnloadSceneAsync(current->name());
    _loading = scenes.LoadSceneAsync(scene->sceneName);
    if (!_loading) return;
    // The callback captures nothing and finds the world when it runs, so it does not need this
    // switcher to be alive still.
    _loading->OnCompleted([](engine::AsyncOperation& op) { engine::World::Current().scenes().SetActiveScene(op.scene()); });
}

}  // namespace kitefight
