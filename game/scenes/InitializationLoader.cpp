/*
 * Leads from the start-up scene to the menu request. When the managers scene has loaded, a
 * coroutine waits for the player data and then either calls LoadMainMenu or shows the consent
 * panel, from where AcceptPrivacyPolicy takes up the same path. `_leaving` lets the menu request
 * go out once.
 */
#include "game/scenes/InitializationLoader.h"

#include <string>

#include "engine/app/AppServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/files/DataFolder.h"
#include "engine/log/Log.h"
#include "game/core/DataControllerSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/persistence/SaveSystem.h"

namespace kitefight {

namespace {
// The start-up scene is the first scene of the build.
constexpr int kStartupBuildIndex = 0;
}  // namespace

InitializationLoader::InitializationLoader() : _self(std::make_shared<InitializationLoader*>(this)) {}

// Clears the shared pointer value, so a callback that still holds `_self` finds null.
InitializationLoader::~InitializationLoader() { *_self = nullptr; }

void InitializationLoader::Start() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    _managersLoad = engine::World::Current().scenes().LoadSceneAsync(persistentManagersScene->sceneName);
    if (!_managersLoad) return;  // the scene manager has said why
    // The load may complete after this component is destroyed, so the callback holds a weak
    // pointer instead of `this` and checks both the lock and the value.
    std::weak_ptr<InitializationLoader*> self = _self;
    _managersLoad->OnCompleted([self](engine::AsyncOperation&) {
        if (auto loader = self.lock(); loader && *loader) (*loader)->CheckPrivacyPolicyConsent();
    });
}

void InitializationLoader::CheckPrivacyPolicyConsent() {
    _managersLoad->allowSceneActivation = true;
    StartCoroutine(WaitToLoadData());
}

engine::Routine InitializationLoader::WaitToLoadData() {
    while (!dataController->isDataLoaded) co_await engine::NextFrame{};
    if (developerScene != nullptr || dataController->HasPrivacyPolicyConsent())
        LoadMainMenu();
    else
        privacyPolicyPanel->SetActive(true);
}

void InitializationLoader::LoadMainMenu() {
    // The start-up scene is on its way out; a second press before it goes must not ask again.
    if (_leaving) return;
    // Set before the event is raised, so a handler that led back here would return at once.
    _leaving = true;
    loadMenuChannel->RaiseEvent(developerScene != nullptr ? developerScene : menuScene, true, false);
    engine::World::Current().scenes().UnloadSceneAsync(kStartupBuildIndex);
}

void InitializationLoader::AcceptPrivacyPolicy() {
    if (_leaving) return;
    // Consent has to be stored before the channel is raised, because SaveManager's handler copies
    // the player data into the file.
    dataController->SetPrivacyPolicyConsentStatus(true);
    saveDataChannel->RaiseEvent();
    LoadMainMenu();
}

void InitializationLoader::DeclinePrivacyPolicy() { engine::Application::Quit(); }

void InitializationLoader::GoToPrivacyPolicy() { engine::Application::OpenURL(privacyPolicyURL); }

void InitializationLoader::Delete() {
    bool deleted = false;
    // Each file is handled on its own, so a missing save file does not keep the backup from being
    // removed.
    for (const std::string* name : {&saveSystem->saveFilename, &saveSystem->backupSaveFilename})
        if (engine::DataFolder::Exists(*name) && engine::DataFolder::Delete(*name)) deleted = true;
    if (deleted) engine::Log::Info("deleted");
}

}  // namespace kitefight
