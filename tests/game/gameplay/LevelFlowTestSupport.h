/*
 * Builds a complete level in the constructor, so that tests can play it and look at what it asked
 * for. The scenes, channels and analytics go into gameAssets first, because the builders and the
 * wiring take them from there. The level object is left inactive, which gives a test time to
 * arrange its data before StartLevel activates it and runs one frame. Load requests and analytics
 * events pile up in vectors that a test reads afterwards.
 */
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
    // Sampled while the channel is being raised, so a later change of the time scale does not
    // alter what a test sees here.
    float timeScaleAtRequest;
};

// The level object (spawner and flow) with the gameplay screen it drives, built and wired by the
// content's own builders. Five kites per level.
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

        // Ten entries of five, so level indices 0 to 9 each have a kite count.
        tuning->enemiesPerLevel.assign(10, kKites);
        gameAssets.mainMenuScene = menuScene;
        gameAssets.gameplayScene = gameplayScene;
        gameAssets.loadMainMenuChannel = loadMenu;
        gameAssets.loadGameplayChannel = loadGameplay;
        gameAssets.saveDataEventChannel = save;
        gameAssets.analytics = &analytics;

        LoadGameplay([this](engine::Scene& built) {
            const LevelParts parts = BuildLevel(built);
            GameObject& canvas = BuildGameplayCanvas(built);
            const Hud hud = BuildHud(world.assets(), canvas, gameAssets);
            const Hints hints = BuildHints(world.assets(), built, canvas);
            const Panels panels = BuildPanels(world.assets(), canvas);
            WireLevelFlow(parts, hud, hints, panels, gameAssets);
            WireTutorials(hints, gameAssets);
            level = parts.root;
            game = parts.game;
            level->SetActive(false);  // woken by StartLevel
        });
    }

    // Starts the level at `index` and lets its first frame run.
    void StartLevel(int index, int unlocked = 0, bool tutorial = false) {
        // The data is written before the activation, so whatever the level reads as it wakes
        // already has these values.
        data->selectedLevel = index;
        data->SetUnlockedLevels(unlocked);
        data->showTutorial = tutorial;
        level->SetActive(true);
        Tick();
    }

    // No frame runs between the raises, so Win(kKites) delivers a whole level's wins at once.
    void Win(int times = 1) {
        for (int i = 0; i < times; ++i) winChannel->RaiseEvent();
    }

    int Count(ProgressionStatus status) const {
        int n = 0;
        for (const Event& e : analytics.events) n += e.status == status ? 1 : 0;
        return n;
    }

    void Record(LoadEventChannelSO& channel, std::vector<LoadRequest>& into) {
        // The listener keeps a reference to the vector, so the vector has to live as long as the
        // channel can still be raised. Its address is also handed to Add along with the listener.
        channel.OnLoadingRequested.Add(&into, [&into](GameSceneSO* s, bool screen, bool fade) {
            into.push_back({s, screen, fade, engine::Time::timeScale()});
        });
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
