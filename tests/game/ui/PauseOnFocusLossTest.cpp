#include <gtest/gtest.h>

#include "engine/app/AppServices.h"
#include "engine/time/Time.h"
#include "game/ui/PauseOnFocusLoss.h"
#include "tests/game/gameplay/LevelFlowTestSupport.h"

namespace kitefight::gameplaytest {
namespace {

// The level with the focus watch on its in-play controls, as the gameplay scene has it.
class PauseOnFocusLossTest : public LevelFlowTest {
protected:
    PauseOnFocusLossTest() {
        engine::Application::SetFocused(true);
        game->gameplayUI->AddComponent<PauseOnFocusLoss>().pause = [this] { game->Pause(); };
    }
    ~PauseOnFocusLossTest() override { engine::Application::SetFocused(true); }

    void CloseObjective() {
        game->StartGame();
        Run(GameManager::kDialogSeconds);
        Tick();
        ASSERT_TRUE(game->gameplayUI->activeSelf());
    }
    bool Paused() const { return engine::Time::timeScale() == 0.f && game->pausePanel->activeSelf(); }
};

TEST_F(PauseOnFocusLossTest, LeavingDuringPlayPausesAtOnceAndComingBackFindsThePausePanel) {
    StartLevel(0);
    CloseObjective();
    Run(1.0);
    ASSERT_FALSE(Paused());

    engine::Application::SetFocused(false);
    Tick();
    EXPECT_TRUE(Paused()) << "paused in the frame the loss was heard";

    engine::Application::SetFocused(true);
    Run(1.0);
    EXPECT_TRUE(Paused()) << "coming back does not resume by itself";

    game->Resume();
    Run(0.5);
    EXPECT_FALSE(Paused());
    // A loss and a return between two frames is still a loss.
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
    Tick();
    EXPECT_TRUE(Paused());
}

TEST_F(PauseOnFocusLossTest, PlayThatBeginsWhileThePlayerIsAwayWaitsForThem) {
    StartLevel(0);
    engine::Application::SetFocused(false);  // left during the objective dialog: nothing to pause yet
    Run(1.0);
    EXPECT_FALSE(Paused());
    CloseObjective();
    EXPECT_TRUE(Paused());
}

}  // namespace
}  // namespace kitefight::gameplaytest
