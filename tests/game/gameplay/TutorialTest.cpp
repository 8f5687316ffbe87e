/*
 * Checks when the tutorial hints appear and when the player's input is switched on. The level
 * tests start a level, close its objective dialog, advance time and compare the visible hints as a
 * short string. The hand hint is tested apart from that flow, on a bare component whose fields are
 * set while its object is still inactive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameplay/TuttorialForLevel1.h"
#include "tests/game/gameplay/LevelFlowTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight::gameplaytest {
namespace {

// Which hints are up, in the order stick, release, pull, last panel, scissor: e.g. "-R---".
class TutorialTest : public LevelFlowTest {
protected:
    std::string Hints() const {
        std::string shown;
        const GameObject* hints[] = {game->joystickTutorial, game->releaseBtnTutorial, game->pullBtnTutorial,
                                     game->TutorialForL1, game->ScissorForL1};
        // Paired with the array above by index, so both must keep the same order. With only the
        // release hint up the result is "-R---".
        const char marks[] = "JRPLS";
        for (int i = 0; i < 5; ++i) shown += hints[i]->activeSelf() ? marks[i] : '-';
        return shown;
    }

    // Closes the objective dialog and waits for its half-second shrink to end. Its assertions end
    // only this helper: call it inside ASSERT_NO_FATAL_FAILURE.
    void CloseObjective() {
        game->StartGame();
        Run(0.5);
        // One frame past the half second, so that rounding in the summed frame times cannot leave
        // the shrink just short of its end.
        Tick();
        ASSERT_TRUE(game->gameplayUI->activeSelf());
    }
};

struct SequenceCase {
    const char* name;
    int level;
    const char* last;  // after the sequence: the scissor hint stays on the first level only
};

class TutorialSequenceTest : public TutorialTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TutorialSequenceTest, HintsComeOneAtATimeAndInputComesOnAtTheEnd) {
    StartLevel(GetParam().level, 2, true);
    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    // Sampled half-way through each step, in seconds after the dialog closed.
    const struct {
        double at;
        const char* hints;
        bool input;
    } steps[] = {{0.5, "-----", false},        {2.0, "J----", false}, {4.0, "-R---", false},
                 {6.0, "--P--", false},        {9.0, "---L-", false}, {11.5, GetParam().last, true},
                 {20.0, GetParam().last, true}};
    double now = 0.0;
    for (const auto& step : steps) {
        // The table holds times since the dialog closed but Run takes a duration, so only the
        // difference is run: from 2.0 to 4.0 that is 2 seconds.
        Run(step.at - now);
        now = step.at;
        SCOPED_TRACE(step.at);
        EXPECT_EQ(Hints(), step.hints);
        EXPECT_EQ(GameplayInputOn(), step.input);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialSequenceTest,
                         ::testing::Values(SequenceCase{"FirstLevelKeepsTheScissorHint", 0, "----S"},
                                           SequenceCase{"SecondLevel", 1, "-----"},
                                           SequenceCase{"ThirdLevel", 2, "-----"}),
                         engine::testing::CaseName{});

TEST_F(TutorialTest, InputComesOnElevenSecondsAfterTheDialogCloses) {
    StartLevel(1, 1, true);
    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    // This check and the next, at 10.9 and 11.1 seconds, close in on the eleventh second from both
    // sides.
    Run(10.9);
    EXPECT_FALSE(GameplayInputOn());
    Run(0.2);
    EXPECT_TRUE(GameplayInputOn());
}

TEST_F(TutorialTest, APauseStretchesTheHints) {
    StartLevel(1, 1, true);
    ASSERT_NO_FATAL_FAILURE(CloseObjective());
    Run(2.0);
    EXPECT_EQ(Hints(), "J----");
    game->Pause();
    Run(5.0);
    EXPECT_EQ(Hints(), "J----");
    game->Resume();
    // Only unpaused time counts: 2 + 2 gives 4 seconds and the release hint. If the pause counted
    // too, it would be 9 seconds and the last panel would be up.
    Run(2.0);
    EXPECT_EQ(Hints(), "-R---");
}

// The first level's hand hint, decided by the level alone.
class HandHintTest : public GameplayTest {
protected:
    HandHintTest() {
        hand = &scene->CreateObject("Imgaehand");
        holder = &scene->CreateObject("Tutorials");
        // Inactive before the component is added, so that its start waits until the data and the
        // hand are set. A test writes its level and flag first and then activates the holder.
        holder->SetActive(false);
        auto& tutorial = holder->AddComponent<TuttorialForLevel1>();
        tutorial.dataController = data;
        tutorial.Imgaehand = hand;
    }

    engine::GameObject* hand = nullptr;
    engine::GameObject* holder = nullptr;
};

TEST_F(HandHintTest, OnTheFirstLevelTheHandShowsForSixSecondsWhateverTheTutorialFlag) {
    data->selectedLevel = 0;
    data->showTutorial = false;
    // Hidden beforehand, so seeing it afterwards proves that the component turned it on.
    hand->SetActive(false);
    holder->SetActive(true);
    Tick();
    EXPECT_TRUE(hand->activeSelf());
    Run(5.9);
    EXPECT_TRUE(hand->activeSelf());
    Run(0.2);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(HandHintTest, OnOtherLevelsTheHandIsHiddenAtOnce) {
    for (int level : {1, 2, 9}) {
        SCOPED_TRACE(level);
        // A fresh object for each level, because a component's start step runs only once and
        // reusing one would test the first level of the list alone.
        engine::GameObject& object = scene->CreateObject("Tutorials" + std::to_string(level));
        object.SetActive(false);
        auto& tutorial = object.AddComponent<TuttorialForLevel1>();
        tutorial.dataController = data;
        tutorial.Imgaehand = hand;
        data->selectedLevel = level;
        data->showTutorial = true;
        // Shown beforehand and with the tutorial flag on, so only the level can be the reason it
        // goes away.
        hand->SetActive(true);
        object.SetActive(true);
        Tick();
        EXPECT_FALSE(hand->activeSelf());
    }
}

}  // namespace
}  // namespace kitefight::gameplaytest
