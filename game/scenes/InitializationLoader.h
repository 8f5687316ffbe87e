#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class AsyncOperation;
class GameObject;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class GameSceneSO;
class LoadEventChannelSO;
class SaveSystem;
class VoidEventChannelSO;

// The start-up scene's only component. At start it sets the frame-rate target, loads the
// persistent-managers scene beside the start-up scene, waits (once per frame) until the save manager
// has put the stored progress into the player data, asks for privacy consent when none is stored,
// and then requests the main menu through the load-menu channel and unloads the start-up scene.
class InitializationLoader : public engine::Component {
public:
    static constexpr int kTargetFrameRate = 60;
    // The maker's privacy-policy page, unless the scene sets another address.
    static constexpr const char* kDefaultPrivacyPolicyURL = "https://kitefight.example/privacy-policy";

    // Scene settings.
    GameSceneSO* persistentManagersScene = nullptr;
    GameSceneSO* menuScene = nullptr;
    DataControllerSO* dataController = nullptr;
    engine::GameObject* privacyPolicyPanel = nullptr;  // hidden until consent is asked
    LoadEventChannelSO* loadMenuChannel = nullptr;
    VoidEventChannelSO* saveDataChannel = nullptr;
    // Names the save files that Delete removes.
    SaveSystem* saveSystem = nullptr;
    // Opened by the consent panel's privacy-policy button; only web and mail addresses are opened.
    std::string privacyPolicyURL = kDefaultPrivacyPolicyURL;
    // Developer start (--scene, --level): when set, consent is not asked and this scene is requested
    // in place of the menu, after the persistent managers have read the save as on any start.
    GameSceneSO* developerScene = nullptr;

    InitializationLoader();
    ~InitializationLoader() override;

    // The consent panel's buttons.
    void AcceptPrivacyPolicy();
    void DeclinePrivacyPolicy();
    void GoToPrivacyPolicy();

    // Requests the menu (with the loading screen, without a fade) and unloads the start-up scene.
    void LoadMainMenu();

    // Developer action: removes the save system's save file and its backup from the data folder,
    // logging "deleted" when there was one. Nothing in the game calls it.
    void Delete();

protected:
    void Start() override;

private:
    void CheckPrivacyPolicyConsent();
    engine::Routine WaitToLoadData();

    std::shared_ptr<engine::AsyncOperation> _managersLoad;
    bool _leaving = false;
    // Lets the load's completion callback find out that this component has gone.
    std::shared_ptr<InitializationLoader*> _self;
};

}  // namespace kitefight
