/*
 * Checks the grid that offers the environments: covers are placed on the buttons at the start, a
 * choice is written to the shared data, and the panels change over. The tests call the manager's
 * methods directly instead of pressing buttons. The panel stays inactive while the fixture fills
 * in the lists, and opening it with one frame runs the start step that reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/menus/EnvironmentSelectionManager.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

class EnvironmentSelectionManagerTest : public engine::testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("Menu", nullptr);
        scene = world.scenes().LoadSceneNow("Menu");
        reelPanel = &scene->CreateObject("Reels");
        levelPanel = &scene->CreateObject("Levels");
        levelPanel->SetActive(false);
        envPanel = &scene->CreateObject("Environments");
        // Inactive before the manager is added, so its start step cannot run on empty lists.
        envPanel->SetActive(false);
        grid = &envPanel->AddComponent<EnvironmentSelectionManager>();
        grid->dataController = &data;
        grid->levelSelectionMenu = levelPanel;
        grid->reelSelectionMenu = reelPanel;
        // One button more than there are environments: the spare keeps its own picture.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& object = envPanel->CreateChild("EnvButton" + std::to_string(i));
            auto& image = object.AddComponent<engine::Image>();
            // All four buttons begin with the same picture, so a button the start step has not
            // touched can be recognised.
            image.sprite = &spare;
            object.AddComponent<engine::Button>().targetGraphic = &image;
            grid->envButtons.push_back(object.GetComponent<engine::Button>());
            // Leaves after the fourth button has been added but before a cover and an environment
            // are made for it, which gives four buttons and three environments.
            if (i == 3) break;
            covers.push_back(std::make_unique<engine::Sprite>());
            environments.push_back(std::make_unique<EnvironmentSO>("env-" + std::to_string(i)));
            // The manager and the assets hold plain pointers, while the two vectors own the
            // objects for as long as the fixture lives.
            environments.back()->cover = covers.back().get();
            grid->environments.push_back(environments.back().get());
        }
    }
    // Stands in for the reel panel's own step forward: that panel goes off and the grid comes on,
    // with one frame for its start step.
    void Open() {
        reelPanel->SetActive(false);
        envPanel->SetActive(true);
        world.Tick(1.0 / 60.0);
    }
    engine::Image& ImageOf(size_t i) const { return *grid->envButtons[i]->GetComponent<engine::Image>(); }

    engine::Scene* scene = nullptr;
    DataControllerSO data;
    engine::Sprite spare;
    std::vector<std::unique_ptr<engine::Sprite>> covers;
    std::vector<std::unique_ptr<EnvironmentSO>> environments;
    engine::GameObject* reelPanel = nullptr;
    engine::GameObject* levelPanel = nullptr;
    engine::GameObject* envPanel = nullptr;
    EnvironmentSelectionManager* grid = nullptr;
};

TEST_F(EnvironmentSelectionManagerTest, StartPutsEachCoverOnItsButton) {
    Open();
    for (size_t i = 0; i < environments.size(); ++i)
        EXPECT_EQ(ImageOf(i).sprite, environments[i]->cover) << i;
    // Index 3 has no environment, so the start step must stop at the end of the shorter list and
    // leave this picture alone.
    EXPECT_EQ(ImageOf(3).sprite, &spare);
}

TEST_F(EnvironmentSelectionManagerTest, ChoosingWritesTheChoiceAndOpensLevels) {
    Open();
    // The middle environment is used so that a manager fixed on the first or the last one would
    // fail.
    grid->TrySelectEnvironment(environments[1].get());
    EXPECT_EQ(data.selectedEnvironment, environments[1].get());
    EXPECT_TRUE(levelPanel->activeSelf());
    EXPECT_FALSE(envPanel->activeSelf());
}

TEST_F(EnvironmentSelectionManagerTest, BackKeepsTheChoiceAndAnotherChoiceOverwritesIt) {
    Open();
    grid->TrySelectEnvironment(environments[0].get());
    // Level selection's Back brings the grid back.
    levelPanel->SetActive(false);
    envPanel->SetActive(true);
    EXPECT_EQ(data.selectedEnvironment, environments[0].get());
    // The earlier choice must not block a new one, even though the grid was left once already and
    // its start step does not run again.
    grid->TrySelectEnvironment(environments[2].get());
    EXPECT_EQ(data.selectedEnvironment, environments[2].get());

    levelPanel->SetActive(false);
    envPanel->SetActive(true);
    // Back only changes panels; the environment chosen last is still in the data afterwards.
    grid->Back();
    EXPECT_FALSE(envPanel->activeSelf());
    EXPECT_TRUE(reelPanel->activeSelf());
    EXPECT_EQ(data.selectedEnvironment, environments[2].get());
}

}  // namespace
}  // namespace kitefight
