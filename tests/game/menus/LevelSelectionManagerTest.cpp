/*
 * Checks the level buttons: which of them are open for a given progress, and what choosing a level
 * does. A choice writes the level into the shared data, logs it and raises a request on the load
 * channel, where the tests listen in place of a scene loader. Progress has to be set before the
 * panel opens, because the locks are computed once, in the start step. Later requests are ignored
 * once a level has been chosen.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/core/DataControllerSO.h"
#include "game/core/EnvironmentSO.h"
#include "game/core/GameSceneSO.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/menus/LevelSelectionManager.h"
#include "support/CaseName.h"
#include "support/FreshServices.h"

namespace kitefight {
namespace {

// Ten level buttons, each with a number, a caption and its lock marker (the third child).
class LevelSelectionManagerTest : public engine::testing::ServicesTest {
protected:
    void SetUp() override {
        world.scenes().Register("Menu", nullptr);
        scene = world.scenes().LoadSceneNow("Menu");
        envPanel = &scene->CreateObject("Environments");
        envPanel->SetActive(false);
        levelPanel = &scene->CreateObject("Levels");
        // Keeps the start step waiting until the buttons and their markers below exist.
        levelPanel->SetActive(false);
        levels = &levelPanel->AddComponent<LevelSelectionManager>();
        levels->dataController = &data;
        levels->gameplayScene = &gameplay;
        levels->envSelectionManager = envPanel;
        levels->loadGameplayChannel = &channel;
        for (int i = 0; i < 10; ++i) {
            // Names count from 1 but the list and the level numbers used by the tests count from
            // 0, so "Level1" is index 0.
            engine::GameObject& button = levelPanel->CreateChild("Level" + std::to_string(i + 1));
            button.CreateChild("Number");
            button.CreateChild("Caption");
            // Only the first button starts with its lock showing. That is wrong for the one level
            // that is open in each case, so the start step has to clear markers as well as set
            // them.
            button.CreateChild("Lock").SetActive(i == 0);  // a marker the start step must put right
            levels->levelBtns.push_back(&button.AddComponent<engine::Button>());
        }
    }
    void Open() {
        levelPanel->SetActive(true);
        world.Tick(1.0 / 60.0);
    }
    // Depends on the order in which SetUp creates the children: number, caption, lock. A child
    // added before the lock would make this read the wrong object.
    bool Locked(size_t i) const { return levels->levelBtns[i]->gameObject().children()[2]->activeSelf(); }

    engine::Scene* scene = nullptr;
    DataControllerSO data;
    GameSceneSO gameplay;
    LoadEventChannelSO channel;
    engine::GameObject* envPanel = nullptr;
    engine::GameObject* levelPanel = nullptr;
    LevelSelectionManager* levels = nullptr;
};

// A stored progress and the number of buttons it should open. One more than the progress is open,
// up to the ten there are: 0 gives 1, 2 gives 3, and both 9 and 25 give 10.
struct LockCase {
    const char* name;
    int unlockedLevels;
    int open;  // buttons open, from the first
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class LevelLockTest : public LevelSelectionManagerTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LevelLockTest, OpensLevelsUpToTheProgressAndLocksTheRest) {
    data.SetUnlockedLevels(GetParam().unlockedLevels);
    Open();
    for (size_t i = 0; i < 10; ++i) {
        const bool open = static_cast<int>(i) < GetParam().open;
        // The button and its lock marker are set separately, so both are checked and must agree
        // for each level.
        EXPECT_EQ(levels->levelBtns[i]->interactable(), open) << "level " << i;
        EXPECT_EQ(Locked(i), !open) << "level " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Progress, LevelLockTest,
                         ::testing::Values(LockCase{"OnlyTheFirst", 0, 1}, LockCase{"ThreeOpen", 2, 3},
                                           LockCase{"AllAtNine", 9, 10}, LockCase{"AllAtTen", 10, 10},
                                           LockCase{"AllBeyond", 25, 10}),
                         engine::testing::CaseName{});

TEST_F(LevelSelectionManagerTest, ChoosingALevelAsksForGameplayOnce) {
    engine::Sprite kite;
    EnvironmentSO environment("env");
    data.selectedKite = &kite;
    data.selectedReelColor = {0.1f, 0.2f, 0.3f, 0.4f};
    data.selectedEnvironment = &environment;
    std::vector<std::string> requests;
    // Registered under `this` as the key, which Remove needs again. The lambda refers to the local
    // vector, so it must be taken off the channel before the test returns.
    channel.OnLoadingRequested.Add(this, [&requests](GameSceneSO* scene, bool loading, bool fade) {
        requests.push_back(fmt::format("{} {} {}", scene != nullptr ? "gameplay" : "none", loading, fade));
    });
    Open();
    // The argument is the index from 0, so 3 is the fourth button, and the same number ends up in
    // the data.
    levels->LoadGameplay(3);
    channel.OnLoadingRequested.Remove(this);

    EXPECT_EQ(data.selectedLevel, 3);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "in level selection"), 1);
    // Comparing the whole list checks the count as well as the content: a second request would add
    // an entry and fail.
    EXPECT_EQ(requests, std::vector<std::string>{"gameplay true true"});
    // The choices made on the way stay as they were.
    EXPECT_EQ(data.selectedKite, &kite);
    EXPECT_EQ(data.selectedEnvironment, &environment);
    EXPECT_EQ(data.selectedReelColor.a, 0.4f);
}

// The scene loader drops a request while it loads, but the gameplay scene reads the level when it
// starts: a second level pressed during the fade must not become the level played.
TEST_F(LevelSelectionManagerTest, ALevelPressedWhileTheFirstLoadsChangesNothing) {
    // Progress 4 opens indices 0 to 4, so level 3 is not locked and a lock cannot be the reason
    // its request is ignored.
    data.SetUnlockedLevels(4);
    int requests = 0;
    channel.OnLoadingRequested.Add(this, [&requests](GameSceneSO*, bool, bool) { ++requests; });
    Open();
    levels->LoadGameplay(0);
    levels->LoadGameplay(3);
    // Pressing the level that is already loading must not raise another request either.
    levels->LoadGameplay(0);
    channel.OnLoadingRequested.Remove(this);
    EXPECT_EQ(data.selectedLevel, 0);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "in level selection"), 1);
}

TEST_F(LevelSelectionManagerTest, WithNoLoaderTheChannelSaysSoAndNothingElseHappens) {
    Open();
    // Nothing has been added to the channel in this test, so the request finds no listener and the
    // channel logs its message.
    levels->LoadGameplay(0);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "in level selection"), 1);
    // The two adjacent literals form one string. A change to the channel's wording has to be
    // repeated here.
    EXPECT_EQ(
        log.Count(engine::LogLevel::Info,
                  "A Scene loading was requested, but nobody picked it up. Check why there is no "
                  "SceneLoader already present, and make sure it's listening on this Load Event channel."),
        1);
    // With nobody to load the gameplay scene, the player must still have the level panel to look
    // at.
    EXPECT_TRUE(levelPanel->activeSelf());
}

TEST_F(LevelSelectionManagerTest, BackReturnsToTheGridWithoutRecomputingTheLocks) {
    Open();
    levels->Back();
    EXPECT_FALSE(levelPanel->activeSelf());
    EXPECT_TRUE(envPanel->activeSelf());
    // Progress 5 would open six buttons if the locks were computed again, so a second button that
    // is still locked shows that reopening the panel left them alone.
    data.SetUnlockedLevels(5);
    envPanel->SetActive(false);
    levelPanel->SetActive(true);
    world.Tick(1.0 / 60.0);
    EXPECT_FALSE(levels->levelBtns[1]->interactable()) << "the start step ran once";
}

}  // namespace
}  // namespace kitefight
