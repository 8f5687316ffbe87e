/*
 * Plays levels against GameManager by raising the win and lose channels, calling its button
 * methods and running simulated time, then looks at panels, texts, load requests, progress and
 * analytics. A level starts with the objective dialog; StartGame shrinks it for half a second and
 * then play begins. The fifth win, or a loss, shows an end title at once and its panel a second
 * later. Many checks therefore come in pairs on either side of a delay, such as 0.9 and 1.1
 * seconds. The clock's scale, the input switch and the unlocked levels are shared state that a
 * level can leave changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/gameplay/GameManager.h"
#include "tests/game/gameplay/LevelFlowTestSupport.h"
#include "tests/support/CaseName.h"

namespace kitefight::gameplaytest {
namespace {

class GameManagerTest : public LevelFlowTest {
protected:
    // Closes the objective dialog (no tutorial) and waits for play to begin.
    void Play() {
        game->StartGame();
        // Just over the half second the dialog takes to shrink; before that CanPause() is still
        // false.
        Run(0.6);
        // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not
        // the test that called it.
        ASSERT_TRUE(game->CanPause());
    }
};

struct StartCase {
    const char* name;
    // Counted from zero, while the texts count from one: index 9 is shown as "Level 10".
    int index;
    const char* levelText;
};

class LevelStartTest : public LevelFlowTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(LevelStartTest, StartShowsTheObjectiveOfTheLevelCountedFromOne) {
    StartLevel(GetParam().index);
    EXPECT_EQ(game->levelManager, level->GetComponent<LevelManager>());
    EXPECT_EQ(game->enemiesForThisLevel, kKites);
    EXPECT_EQ(game->levelNumText->text, GetParam().levelText);
    EXPECT_EQ(game->objectiveText->text, "Cut 5 Kites To Complete The Level");
    EXPECT_EQ(game->remainingEnemiesText->text, "0/5");
    // Compares the whole list, so a second start event would fail as well.
    EXPECT_EQ(analytics.events, (std::vector<Event>{{ProgressionStatus::Start, GetParam().levelText}}));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, std::string("Analytics: start ") + GetParam().levelText), 1);

    // The dialog grows in over half a second, overshooting on the way.
    float largest = 0.f;
    // The size goes above 1 only for a moment, so the largest value is kept while every frame is
    // sampled; the forty frames last beyond the dialog's half second.
    for (int frame = 0; frame < 40; ++frame) {
        Tick();
        largest = std::max(largest, game->objectiveDialog->localScale().x);
    }
    EXPECT_GT(largest, 1.f);
    EXPECT_FLOAT_EQ(game->objectiveDialog->localScale().x, 1.f);
    EXPECT_FALSE(GameplayInputOn());
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelStartTest,
                         ::testing::Values(StartCase{"First", 0, "Level 1"},
                                           StartCase{"Last", 9, "Level 10"}),
                         engine::testing::CaseName{});

TEST_F(GameManagerTest, ClosingTheObjectiveWithoutTutorialStartsPlayWhenTheDialogHasShrunk) {
    StartLevel(0);
    Run(0.6);
    game->StartGame();
    // Still inside the shrink, so neither the gameplay UI nor the input may be on; the 0.2 seconds
    // that follow carry it past the end.
    Run(0.4);
    EXPECT_FALSE(game->gameplayUI->activeSelf());
    EXPECT_FALSE(GameplayInputOn());
    Run(0.2);
    EXPECT_FLOAT_EQ(game->objectiveDialog->localScale().x, 0.f);
    EXPECT_TRUE(game->gameplayUI->activeSelf());
    EXPECT_TRUE(GameplayInputOn());
    // Long enough for the late hints: with the tutorial on, the scissor tip is up by 11.6 seconds
    // after StartGame, as the test of the dialog's button shows.
    Run(12.0);
    for (GameObject* hint : {game->joystickTutorial, game->releaseBtnTutorial, game->pullBtnTutorial,
                             game->TutorialForL1, game->ScissorForL1})
        EXPECT_FALSE(hint->activeSelf()) << hint->name;
}

TEST_F(GameManagerTest, WinsBeforeTheTargetOnlyUpdateTheRunningCount) {
    StartLevel(0);
    Win(2);
    EXPECT_EQ(game->remainingEnemiesText->text, "2/5");
    // Twice the second between an end title and its panel, so a panel started by mistake would be
    // up by now.
    Run(2.0);
    EXPECT_FALSE(game->gameEndTitleImage->activeSelf());
    EXPECT_FALSE(game->gameWinPanel->activeSelf());
    EXPECT_EQ(Count(ProgressionStatus::Complete), 0);
}

TEST_F(GameManagerTest, TheWinThatReachesTheTargetShowsTheTitleAndThePanelOneSecondLater) {
    StartLevel(0);
    // The test skips the objective dialog, so input is switched on by hand; otherwise the check
    // that the win panel switches it off would prove nothing.
    input->EnableGameplayInput();
    RaiseCounter saves(*save);
    Win(5);
    EXPECT_EQ(game->remainingEnemiesText->text, "5/5");
    EXPECT_EQ(game->gameEndTitleText->text, "Level Completed");
    EXPECT_TRUE(game->gameEndTitleImage->activeSelf());
    EXPECT_EQ(game->gameWinKitesCountText->text, "5/5");

    Run(0.9);
    EXPECT_FALSE(game->gameWinPanel->activeSelf());
    EXPECT_TRUE(GameplayInputOn());
    Run(0.2);
    EXPECT_TRUE(game->gameWinPanel->activeSelf());
    EXPECT_FALSE(GameplayInputOn());
    // The last event, since the list already holds the level's start.
    EXPECT_EQ(analytics.events.back(), (Event{ProgressionStatus::Complete, "Level 1"}));
    EXPECT_EQ(saves.count, 1);
}

TEST_F(GameManagerTest, PausingBetweenTheLastWinAndThePanelHoldsThePanelBack) {
    StartLevel(0);
    Run(0.5);
    // Pause() is taken only once the dialog has closed, so play has to begin first.
    Play();
    Win(5);
    game->Pause();
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(game->pausePanel->activeSelf());
    // Three seconds of frames at time scale 0 do not count towards the panel's one-second delay.
    Run(3.0);
    EXPECT_FALSE(game->gameWinPanel->activeSelf());
    game->Resume();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(game->pausePanel->activeSelf());
    // The pause came right after the last win, so nearly the whole second is still to run after
    // Resume.
    Run(0.9);
    EXPECT_FALSE(game->gameWinPanel->activeSelf());
    Run(0.2);
    EXPECT_TRUE(game->gameWinPanel->activeSelf());
}

// The running count goes on to 6/5, while the count on the panel stays at the target. The sixth
// win reports completion and asks for a save a second time.
TEST_F(GameManagerTest, AWinAfterTheTargetRepeatsTheCompletion) {
    StartLevel(0);
    RaiseCounter saves(*save);
    Win(5);
    Run(1.5);
    Win();
    EXPECT_EQ(game->remainingEnemiesText->text, "6/5");
    EXPECT_EQ(game->gameWinKitesCountText->text, "5/5");
    Run(1.1);
    EXPECT_EQ(Count(ProgressionStatus::Complete), 2);
    EXPECT_EQ(saves.count, 2);
}

TEST_F(GameManagerTest, ALossShowsTheKitesCutSoFarAndTheLosePanelOneSecondLater) {
    // The highest open level is played, so a loss that was treated like a win would show up as 4
    // unlocked instead of 3.
    StartLevel(3, 3);
    input->EnableGameplayInput();
    RaiseCounter saves(*save);
    Win(2);
    loseChannel->RaiseEvent();
    EXPECT_EQ(game->gameEndTitleText->text, "Level Failed");
    EXPECT_TRUE(game->gameEndTitleImage->activeSelf());
    EXPECT_EQ(game->gameLoseKitesCountText->text, "2/5");
    Run(0.9);
    EXPECT_FALSE(game->gameLosePanel->activeSelf());
    Run(0.2);
    EXPECT_TRUE(game->gameLosePanel->activeSelf());
    EXPECT_EQ(analytics.events.back(), (Event{ProgressionStatus::Fail, "Level 4"}));
    EXPECT_TRUE(GameplayInputOn());  // the lose panel leaves input alone
    EXPECT_EQ(data->UnlockedLevels(), 3);
    EXPECT_EQ(saves.count, 0);
}

struct UnlockCase {
    const char* name;
    int level;
    // The index of the highest open level, not a number of levels: 0 means that just the first is
    // open.
    int unlocked;
    int unlockedAfter;
    bool tutorialAfter;  // starting with the tutorial flag set
};

class UnlockTest : public LevelFlowTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, WinningTheHighestOpenLevelOpensTheNextOne) {
    StartLevel(GetParam().level, GetParam().unlocked, true);
    // Called directly, so the rule is tested without the wins and the delay that normally come
    // before it.
    game->ShowGameWinPanel();
    EXPECT_EQ(data->UnlockedLevels(), GetParam().unlockedAfter);
    EXPECT_EQ(data->showTutorial, GetParam().tutorialAfter);
}

// Winning index 3 with 3 open gives 4, winning index 1 opens nothing, and the last index, 9, stays
// at 9. Index 2 ends the tutorial even with 5 already open, so that rule does not depend on a
// level being opened.
INSTANTIATE_TEST_SUITE_P(Rules, UnlockTest,
                         ::testing::Values(UnlockCase{"HighestOpenLevelOpensTheNext", 3, 3, 4, true},
                                           UnlockCase{"LowerLevelOpensNothing", 1, 3, 3, true},
                                           UnlockCase{"LastLevelOpensNothingMore", 9, 9, 9, true},
                                           UnlockCase{"LastTutorialLevelEndsTheTutorial", 2, 2, 3, false},
                                           UnlockCase{"LastTutorialLevelBelowTheHighest", 2, 5, 5, false},
                                           UnlockCase{"FirstLevel", 0, 0, 1, true}),
                         engine::testing::CaseName{});

TEST_F(GameManagerTest, TheTutorialStaysOverWhenALowerLevelIsWonAgain) {
    StartLevel(GameManager::kLastTutorialLevel, 4, true);
    game->ShowGameWinPanel();
    // The loop below only means something once the flag is off, hence an ASSERT.
    ASSERT_FALSE(data->showTutorial);
    for (int lower = 0; lower < GameManager::kLastTutorialLevel; ++lower) {
        // Chooses another level on the same running manager, without loading a scene in between.
        data->selectedLevel = lower;
        game->ShowGameWinPanel();
        EXPECT_FALSE(data->showTutorial) << "after winning level index " << lower;
    }
}

struct NextCase {
    const char* name;
    int from;
    int to;
};

class NextTest : public LevelFlowTest, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextTest, NextAsksForTheFollowingLevelWrappingAfterTheLast) {
    // Only index 0 is open in each case, yet Next still moves on from index 4 to 5.
    StartLevel(GetParam().from, 0);
    game->Next();
    EXPECT_EQ(data->selectedLevel, GetParam().to);
    ASSERT_EQ(gameplayLoads.size(), 1u);
    EXPECT_EQ(gameplayLoads[0].scene, gameplayScene);
    // Moving between levels fades without the loading screen; going to the menu uses both.
    EXPECT_FALSE(gameplayLoads[0].showLoadingScreen);
    EXPECT_TRUE(gameplayLoads[0].fadeScreen);
    EXPECT_EQ(data->UnlockedLevels(), 0);  // not compared with, nor changed
}

INSTANTIATE_TEST_SUITE_P(Levels, NextTest,
                         ::testing::Values(NextCase{"FromFirst", 0, 1}, NextCase{"FromMiddle", 4, 5},
                                           NextCase{"FromLastWrapsToFirst", 9, 0}),
                         engine::testing::CaseName{});

struct WinThenNextCase {
    const char* name;
    int level;
    int next;
    int unlockedAfter;
};

class WinThenNextTest : public LevelFlowTest, public ::testing::WithParamInterface<WinThenNextCase> {};

// Every level, won as the highest open one, then left by Next: the win opens the level Next goes to,
// up to the last, whose Next wraps round to the first and opens nothing.
TEST_P(WinThenNextTest, WinningTheHighestOpenLevelThenNextPlaysTheLevelItOpened) {
    const WinThenNextCase& c = GetParam();
    StartLevel(c.level, c.level);
    Win(kKites);
    // Past the one-second delay, so the win panel has been shown and the unlock made before Next
    // is pressed.
    Run(1.1);
    ASSERT_TRUE(game->gameWinPanel->activeSelf());
    EXPECT_EQ(data->UnlockedLevels(), c.unlockedAfter);
    game->Next();
    EXPECT_EQ(data->selectedLevel, c.next);
    EXPECT_EQ(gameplayLoads.size(), 1u);
    EXPECT_EQ(data->UnlockedLevels(), c.unlockedAfter) << "Next opens nothing itself";
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, WinThenNextTest,
    ::testing::Values(WinThenNextCase{"Level1", 0, 1, 1}, WinThenNextCase{"Level2", 1, 2, 2},
                      WinThenNextCase{"Level3", 2, 3, 3}, WinThenNextCase{"Level4", 3, 4, 4},
                      WinThenNextCase{"Level5", 4, 5, 5}, WinThenNextCase{"Level6", 5, 6, 6},
                      WinThenNextCase{"Level7", 6, 7, 7}, WinThenNextCase{"Level8", 7, 8, 8},
                      WinThenNextCase{"Level9", 8, 9, 9}, WinThenNextCase{"Level10", 9, 0, 9}),
    engine::testing::CaseName{});

TEST_F(GameManagerTest, HomeWhilePausedRestoresTheClockBeforeAskingForTheMenu) {
    StartLevel(0);
    Play();
    game->Pause();
    ASSERT_EQ(engine::Time::timeScale(), 0.f);
    game->Home();
    ASSERT_EQ(menuLoads.size(), 1u);
    EXPECT_EQ(menuLoads[0].scene, menuScene);
    EXPECT_TRUE(menuLoads[0].showLoadingScreen);
    EXPECT_TRUE(menuLoads[0].fadeScreen);
    // The scale is recorded at the moment of the request, so this checks the order: the clock has
    // to run again before the load is asked for, not just afterwards.
    EXPECT_EQ(menuLoads[0].timeScaleAtRequest, 1.f);
}

TEST_F(GameManagerTest, RestartWhilePausedReplaysTheSameLevel) {
    StartLevel(6, 6);
    Play();
    game->Pause();
    ASSERT_EQ(engine::Time::timeScale(), 0.f);
    // Like Home, and unlike Next, Restart sets the clock running before its request.
    game->Restart();
    ASSERT_EQ(gameplayLoads.size(), 1u);
    EXPECT_EQ(gameplayLoads[0].scene, gameplayScene);
    EXPECT_FALSE(gameplayLoads[0].showLoadingScreen);
    EXPECT_TRUE(gameplayLoads[0].fadeScreen);
    EXPECT_EQ(gameplayLoads[0].timeScaleAtRequest, 1.f);
    EXPECT_EQ(data->selectedLevel, 6);
}

// Next asks for its load with the scale still 0. A level sets the scale back to 1 when it is
// activated, as a later test shows.
TEST_F(GameManagerTest, NextLeavesThePausedClockAlone) {
    StartLevel(1);
    Play();
    game->Pause();
    game->Next();
    // at() throws if no load was requested, which fails the test instead of reading outside the
    // list.
    EXPECT_EQ(gameplayLoads.at(0).timeScaleAtRequest, 0.f);
}

// The buttons that leave a level. (Plain functions: GCC's sanitizer build misreads calls through
// pointers to member functions.)
using WayOut = void (*)(GameManager&);
void PressHome(GameManager& game) { game.Home(); }
void PressRestart(GameManager& game) { game.Restart(); }
void PressNext(GameManager& game) { game.Next(); }

// Home, Restart and Next share one way out: whatever is pressed after the first (a double tap, or a
// second button during the fade) asks for nothing more and changes no level.
struct LeaveTwiceCase {
    const char* name;
    WayOut first;
    WayOut second;
    // Expected menu requests, 0 or 1. Menu and gameplay requests together must come to exactly
    // one, so 0 here means that the gameplay scene was asked for.
    size_t menuLoads;
    int selectedLevel;
};

class LeaveTwiceTest : public LevelFlowTest, public ::testing::WithParamInterface<LeaveTwiceCase> {};

TEST_P(LeaveTwiceTest, OnlyTheFirstWayOutIsTaken) {
    const LeaveTwiceCase& c = GetParam();
    // Index 3 is won with 5 already open, so the win opens nothing and the unlocked level must
    // stay 5 throughout.
    StartLevel(3, 5);
    Win(kKites);
    Run(1.1);
    ASSERT_TRUE(game->gameWinPanel->activeSelf());
    c.first(*game);
    Run(0.1);
    // In NextThrice the first press goes from index 3 to 4; if either of these got through, the
    // selected level would move on to 5.
    c.second(*game);
    c.second(*game);
    EXPECT_EQ(menuLoads.size() + gameplayLoads.size(), 1u);
    EXPECT_EQ(menuLoads.size(), c.menuLoads);
    EXPECT_EQ(data->selectedLevel, c.selectedLevel);
    EXPECT_EQ(data->UnlockedLevels(), 5);
}

INSTANTIATE_TEST_SUITE_P(Presses, LeaveTwiceTest,
                         ::testing::Values(LeaveTwiceCase{"NextThrice", PressNext, PressNext, 0, 4},
                                           LeaveTwiceCase{"NextThenHome", PressNext, PressHome, 0, 4},
                                           LeaveTwiceCase{"RestartThenNext", PressRestart, PressNext, 0, 3},
                                           LeaveTwiceCase{"HomeThenNext", PressHome, PressNext, 1, 3},
                                           LeaveTwiceCase{"HomeThenRestart", PressHome, PressRestart, 1, 3}),
                         engine::testing::CaseName{});

// The last cut's end title holds the panel back a second, and a pause in that second holds it longer:
// leaving from that pause must not lose the win (the next level stays open, the save is asked for);
// leaving one kite short earns nothing.
struct LeaveBeforeThePanelCase {
    const char* name;
    WayOut leave;
    int kitesShort;  // of the level's target
    int unlockedAfter;
    int savesAfter;
};

class LeaveBeforeThePanelTest : public GameManagerTest,
                                public ::testing::WithParamInterface<LeaveBeforeThePanelCase> {};

TEST_P(LeaveBeforeThePanelTest, AWonLevelLeftBeforeItsPanelKeepsTheWin) {
    const LeaveBeforeThePanelCase& c = GetParam();
    // Index 2 is both the highest open level and the last of the tutorial, so a kept win shows in
    // two places: 3 becomes open and the tutorial flag goes off.
    StartLevel(2, 2, true);
    RaiseCounter saves(*save);
    Play();
    Win(kKites - c.kitesShort);
    // Well inside the second before the panel, so the win has not been recorded by the panel when
    // the level is left.
    Run(0.3);
    game->Pause();
    ASSERT_TRUE(game->pausePanel->activeSelf());
    c.leave(*game);
    EXPECT_EQ(data->UnlockedLevels(), c.unlockedAfter);
    // The flag stays on exactly in the case where the win was not earned and 2 is still the
    // highest open level.
    EXPECT_EQ(data->showTutorial, c.unlockedAfter == 2);
    EXPECT_EQ(saves.count, c.savesAfter);
}

INSTANTIATE_TEST_SUITE_P(WaysOut, LeaveBeforeThePanelTest,
                         ::testing::Values(LeaveBeforeThePanelCase{"HomeAfterTheLastCut", PressHome, 0, 3, 1},
                                           LeaveBeforeThePanelCase{"RestartAfterTheLastCut", PressRestart, 0,
                                                                   3, 1},
                                           LeaveBeforeThePanelCase{"HomeOneKiteShort", PressHome, 1, 2, 0}),
                         engine::testing::CaseName{});

// The clock and the input reader live across scenes: a level left paused, or with the stick live,
// must not hand either on to the next.
TEST_F(GameManagerTest, ALevelStartsWithTheClockRunningAndGameplayInputOff) {
    // Stands for what an earlier level left behind. The level is then activated by hand, so that
    // the state can be checked before its first frame.
    engine::Time::SetTimeScale(0.f);
    input->EnableGameplayInput();
    data->selectedLevel = 1;
    data->showTutorial = false;
    level->SetActive(true);
    // Holds right after activation, with no frame run yet.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(GameplayInputOn());
    Tick();
    Run(0.6);
    EXPECT_FLOAT_EQ(game->objectiveDialog->localScale().x, 1.f) << "the dialog grows in on a running clock";
    EXPECT_FALSE(GameplayInputOn()) << "input waits for the dialog to close";
}

TEST_F(GameManagerTest, TheObjectiveDialogsButtonActsOnce) {
    StartLevel(0, 0, true);
    Run(0.6);
    game->StartGame();
    Run(0.2);
    game->StartGame();  // a second tap while the dialog shrinks
    Run(0.4);
    EXPECT_FLOAT_EQ(game->objectiveDialog->localScale().x, 0.f);
    // Together with the 0.6 seconds above, this is 11.6 seconds after the first tap, when the
    // scissor tip is up.
    Run(11.0);
    ASSERT_TRUE(game->ScissorForL1->activeSelf());
    game->ScissorForL1->SetActive(false);  // the player closes the scissor tip
    // A tutorial started by the second tap would run 0.2 seconds behind the first, so its scissor
    // tip would come back within these two seconds.
    Run(2.0);
    EXPECT_FALSE(game->ScissorForL1->activeSelf()) << "no second tutorial brings it back";
    game->StartGame();  // long after: still nothing
    Run(0.6);
    EXPECT_FLOAT_EQ(game->objectiveDialog->localScale().x, 0.f);
    EXPECT_TRUE(game->gameplayUI->activeSelf());
}

// Where in a level the pause is asked for, and whether it is taken.
class PauseRuleTest;
struct PauseCase {
    const char* name;
    // Brings the started level to the phase under test. The fixture is only declared at this
    // point, which is enough for a reference; lambdas without captures convert to this pointer.
    void (*reach)(PauseRuleTest&);
    bool pauses;
};

class PauseRuleTest : public GameManagerTest, public ::testing::WithParamInterface<PauseCase> {
public:
    // These wrappers are public because the lambdas in the table are outside the class and cannot
    // use the fixture's protected members.
    void CloseDialog(double seconds) {
        game->StartGame();
        Run(seconds);
    }
    void WinLevel() { Win(kKites); }
    void LoseFight() { loseChannel->RaiseEvent(); }
    void Wait(double seconds) { Run(seconds); }
    void Leave() { game->Home(); }
};

TEST_P(PauseRuleTest, TheGamePausesOnlyWhileTheLevelIsPlayed) {
    StartLevel(0);
    Run(0.6);
    GetParam().reach(*this);
    // Remembered before the call, because Pause() must leave the end panels as they were whether
    // it is taken or refused.
    const bool winPanel = game->gameWinPanel->activeSelf();
    const bool losePanel = game->gameLosePanel->activeSelf();
    EXPECT_EQ(game->CanPause(), GetParam().pauses);
    game->Pause();
    EXPECT_EQ(game->pausePanel->activeSelf(), GetParam().pauses);
    // A refused pause must leave the clock at 1 as well, not just keep the panel hidden.
    EXPECT_EQ(engine::Time::timeScale(), GetParam().pauses ? 0.f : 1.f);
    EXPECT_EQ(game->gameWinPanel->activeSelf(), winPanel);
    EXPECT_EQ(game->gameLosePanel->activeSelf(), losePanel);
}

INSTANTIATE_TEST_SUITE_P(Phases, PauseRuleTest,
                         ::testing::Values(PauseCase{"ObjectiveDialogUp", [](PauseRuleTest&) {}, false},
                                           PauseCase{"ObjectiveDialogClosing",
                                                     [](PauseRuleTest& t) { t.CloseDialog(0.3); }, false},
                                           PauseCase{"Playing", [](PauseRuleTest& t) { t.CloseDialog(0.6); },
                                                     true},
                                           PauseCase{"EndTitleBeforeItsPanel",
                                                     [](PauseRuleTest& t) {
                                                         t.CloseDialog(0.6);
                                                         t.WinLevel();
                                                     },
                                                     true},
                                           PauseCase{"UnderTheWinPanel",
                                                     [](PauseRuleTest& t) {
                                                         t.CloseDialog(0.6);
                                                         t.WinLevel();
                                                         t.Wait(1.1);
                                                     },
                                                     false},
                                           PauseCase{"WhileLeavingForHome",
                                                     [](PauseRuleTest& t) {
                                                         t.CloseDialog(0.6);
                                                         // No time passes after Home, so pausing has to be
                                                         // refused from the request on, while the old level
                                                         // is still there.
                                                         t.Leave();
                                                     },
                                                     false},
                                           PauseCase{"UnderTheLosePanel",
                                                     [](PauseRuleTest& t) {
                                                         t.CloseDialog(0.6);
                                                         t.LoseFight();
                                                         t.Wait(1.1);
                                                     },
                                                     false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game left (or Escape pressed) in the half second the objective dialog shrinks: the level must
// not start without the player, with or without the tutorial, and it waits for Resume.
class PauseWhileTheDialogClosesTest : public GameManagerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PauseWhileTheDialogClosesTest, IsTakenAsPlayBegins) {
    StartLevel(0, 0, GetParam());
    Run(0.6);
    game->StartGame();
    Run(0.3);
    // Asked for 0.3 seconds into the shrink, too early to show the panel. The request is
    // remembered and carried out when play begins at half a second, which the check at 0.6 seconds
    // sees.
    game->Pause();
    EXPECT_FALSE(game->pausePanel->activeSelf());
    Run(0.3);
    EXPECT_TRUE(game->pausePanel->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    game->Resume();
    // The remembered request must be used up by then: if it were still pending, the panel would
    // come back after Resume.
    Run(0.1);
    EXPECT_TRUE(game->CanPause());
    EXPECT_FALSE(game->pausePanel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Tutorial, PauseWhileTheDialogClosesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithTheTutorial" : "WithoutIt"; });

TEST_F(GameManagerTest, ListensToTheFightResultsOnlyWhileEnabled) {
    StartLevel(0);
    EXPECT_TRUE(winChannel->OnEventRaised.HasOwner(game));
    EXPECT_TRUE(loseChannel->OnEventRaised.HasOwner(game));
    // Deactivating the level takes the manager off both channels, so the raises that follow leave
    // its count at 0.
    level->SetActive(false);
    Win();
    loseChannel->RaiseEvent();
    EXPECT_EQ(game->enemiesKilled, 0);
    EXPECT_FALSE(winChannel->OnEventRaised.HasOwner(game));
    EXPECT_FALSE(loseChannel->OnEventRaised.HasOwner(game));
}

TEST_F(GameManagerTest, WithoutAnAnalyticsServiceTheLevelStillRuns) {
    // Removed before the level starts, because the start is already reported to the service.
    game->analytics = nullptr;
    StartLevel(0);
    Win(5);
    Run(1.1);
    EXPECT_TRUE(game->gameWinPanel->activeSelf());
    // The recorder still exists, so the empty list shows that nothing reached it by another way.
    EXPECT_TRUE(analytics.events.empty());
}

}  // namespace
}  // namespace kitefight::gameplaytest
