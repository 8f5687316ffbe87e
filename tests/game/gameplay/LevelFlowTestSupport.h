#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/ads/Analytics.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "tests/game/gameplay/GameplayTestSupport.h"

namespace kitefight::gameplaytest {

using Event = MemoryAnalytics::Event;
using engine::GameObject;

struct LoadRequest {
    GameSceneSO* scene;
    bool showLoadingScreen;
    bool fadeScreen;
    float timeScaleAtRequest;
};

// The level object (spawner and flow) with the gameplay screen it drives. Five kites per level.
class LevelFlowTest : public GameplayTest {
protected:
    static constexpr int kKites = 5;

    LevelFlowTest() {
        auto& assets = world.assets();
        menuScene = &assets.Create<GameSceneSO>("MainMenu");
        gameplayScene = &assets.Create<GameSceneSO>("GameplayScene");
        loadMenu = &assets.Create<LoadEventChannelSO>("LoadMenu");
        loadGameplay = &assets.Create<LoadEventChannelSO>("LoadGameplay");
        save = &assets.Create<VoidEventChannelSO>("Save");
        Record(*loadMenu, menuLoads);
        Record(*loadGameplay, gameplayLoads);

        level = &scene->CreateObject("Level");
        level->SetActive(false);  // wired first, then woken like a loaded scene
        auto& spawner = level->AddComponent<LevelManager>();
        spawner.dataController = data;
        spawner.enemyTemplate = &enemyTemplate;
        spawner.enemiesPerLevel.assign(10, kKites);
        game = &level->AddComponent<GameManager>();
        game->dataController = data;
        game->mainMenuScene = menuScene;
        game->gameplayScene = gameplayScene;
        game->inputReader = input;
        game->gameplayUI = &Hidden("GameplayUI");
        game->joystickTutorial = &Hidden("JoystickTutorial");
        game->releaseBtnTutorial = &Hidden("ReleaseTutorial");
        game->pullBtnTutorial = &Hidden("PullTutorial");
        game->TutorialForL1 = &Hidden("LastTutorial");
        game->ScissorForL1 = &Hidden("ScissorTutorial");
        game->gameEndTitleImage = &Hidden("Title");
        game->gameEndTitleText = &Label("TitleText");
        game->pausePanel = &Hidden("PausePanel");
        game->gameWinPanel = &Hidden("WinPanel");
        game->gameLosePanel = &Hidden("LosePanel");
        game->gameWinKitesCountText = &Label("WinCount");
        game->gameLoseKitesCountText = &Label("LoseCount");
        GameObject& dialog = scene->CreateObject("ObjectiveDialog");
        dialog.transform().SetLocalScale({0.f, 0.f, 0.f});
        game->objectiveDialog = &dialog.transform();
        game->objectiveText = &Label("ObjectiveText");
        game->levelNumText = &Label("LevelNumText");
        game->remainingEnemiesText = &Label("RemainingText");
        game->loadMainMenuChannel = loadMenu;
        game->loadGameplayChannel = loadGameplay;
        game->saveDataEventChannel = save;
        game->PeechaWinChannel = winChannel;
        game->PeechaLoseChannel = loseChannel;
        game->analytics = &analytics;
    }

    // Starts the level at `index` and lets its first frame run.
    void StartLevel(int index, int unlocked = 0, bool tutorial = false) {
        data->selectedLevel = index;
        data->SetUnlockedLevels(unlocked);
        data->showTutorial = tutorial;
        level->SetActive(true);
        Tick();
    }

    void Win(int times = 1) {
        for (int i = 0; i < times; ++i) winChannel->RaiseEvent();
    }

    int Count(ProgressionStatus status) const {
        int n = 0;
        for (const Event& e : analytics.events) n += e.status == status ? 1 : 0;
        return n;
    }

    void Record(LoadEventChannelSO& channel, std::vector<LoadRequest>& into) {
        channel.OnLoadingRequested.Add(&into, [&into](GameSceneSO* s, bool screen, bool fade) {
            into.push_back({s, screen, fade, engine::Time::timeScale()});
        });
    }

    GameObject& Hidden(const std::string& name) {
        GameObject& object = scene->CreateObject(name);
        object.SetActive(false);
        return object;
    }

    engine::Text& Label(const std::string& name) {
        return scene->CreateObject(name).AddComponent<engine::Text>();
    }

    GameSceneSO* menuScene = nullptr;
    GameSceneSO* gameplayScene = nullptr;
    LoadEventChannelSO* loadMenu = nullptr;
    LoadEventChannelSO* loadGameplay = nullptr;
    VoidEventChannelSO* save = nullptr;
    GameObject* level = nullptr;
    GameManager* game = nullptr;
    MemoryAnalytics analytics;
    std::vector<LoadRequest> menuLoads;
    std::vector<LoadRequest> gameplayLoads;
};

}  // namespace kitefight::gameplaytest
