#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace kitefight {

class Analytics;
enum class ProgressionStatus;
class DataControllerSO;
class GameSceneSO;
class InputReader;
class LevelManager;
class LoadEventChannelSO;
class VoidEventChannelSO;

// Runs one level of the gameplay scene: shows the objective, starts play when the objective dialog
// is closed (through the tutorial hints while they are still due), counts the enemy kites cut
// against the level's target, shows the end title and the win or lose panel, records progress in
// the player data and asks for a save, pauses the game clock, and leaves the level through the
// scene-load channels. Level start, completion and failure go to the analytics service.
//
// Levels are 0-based in the player data and 1-based in every text and analytics name.
class GameManager : public engine::Component {
public:
    static constexpr int kLastLevel = 9;
    // Winning this level ends the tutorial hints for good.
    static constexpr int kLastTutorialLevel = 2;
    static constexpr float kDialogSeconds = 0.5f;
    static constexpr float kPanelDelaySeconds = 1.f;
    // Tutorial hint timings, game-time seconds.
    static constexpr float kTutorialLeadIn = 1.f;
    static constexpr float kButtonHintSeconds = 2.f;
    static constexpr float kLastHintSeconds = 4.f;

    // Scene settings.
    DataControllerSO* dataController = nullptr;
    GameSceneSO* mainMenuScene = nullptr;
    GameSceneSO* gameplayScene = nullptr;
    InputReader* inputReader = nullptr;
    engine::GameObject* gameplayUI = nullptr;  // the stick and the string buttons
    engine::GameObject* joystickTutorial = nullptr;
    engine::GameObject* releaseBtnTutorial = nullptr;
    engine::GameObject* pullBtnTutorial = nullptr;
    engine::GameObject* TutorialForL1 = nullptr;  // last hint panel
    engine::GameObject* ScissorForL1 = nullptr;   // scissor hint, first level only
    engine::GameObject* gameEndTitleImage = nullptr;
    engine::Text* gameEndTitleText = nullptr;
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* gameWinPanel = nullptr;
    engine::GameObject* gameLosePanel = nullptr;
    engine::Text* gameWinKitesCountText = nullptr;
    engine::Text* gameLoseKitesCountText = nullptr;
    engine::Transform* objectiveDialog = nullptr;  // scaled in at start, out by StartGame
    engine::Text* objectiveText = nullptr;
    engine::Text* levelNumText = nullptr;
    engine::Text* remainingEnemiesText = nullptr;
    LoadEventChannelSO* loadMainMenuChannel = nullptr;
    LoadEventChannelSO* loadGameplayChannel = nullptr;
    VoidEventChannelSO* saveDataEventChannel = nullptr;
    VoidEventChannelSO* PeechaWinChannel = nullptr;
    VoidEventChannelSO* PeechaLoseChannel = nullptr;
    // Receives the progression events; none set, none sent.
    Analytics* analytics = nullptr;

    // Run time.
    LevelManager* levelManager = nullptr;  // on the same scene object
    int enemiesForThisLevel = 0;
    int enemiesKilled = 0;

    // Button operations of the gameplay screen.
    // The objective dialog's button: the dialog closes, then play (or the tutorial) begins. Acts on the
    // first press only.
    void StartGame();
    // Stops the game clock and shows the pause panel, only while CanPause(); asked while the objective
    // dialog closes, it waits for play to begin.
    void Pause();
    void Resume();
    // Home, Restart and Next leave the level: the first of them to be pressed asks for its scene, and
    // every press after it does nothing (a double tap on Next must not skip a level). A level left
    // from the pause taken in the end title's second after its last cut keeps what the win earns,
    // as if its panel had shown.
    void Home();
    void Restart();
    // The next level, or the first after the last; not checked against the unlocked levels.
    void Next();

    // Run one panel delay after the end title shows.
    void ShowGameWinPanel();
    void ShowGameLosePanel();

    // True while the level is being played: from the objective dialog having closed (tutorial hints
    // included) until a win or lose panel shows. The end title's second before its panel still
    // counts, so a pause there holds the panel back.
    bool CanPause() const { return _phase == Phase::Playing && !_leaving; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void OnPeechaWin();
    void OnPeechaLose();
    void OnObjectiveDialogClosed();
    void SendProgression(ProgressionStatus status) const;
    // What a win earns: the tutorial ends after its last level, the next level opens, the save is
    // asked for.
    void KeepWin();
    // The last kite of the level is cut and its win panel has not shown yet.
    bool WonWithPanelToCome() const;
    // Takes the level's one way out for Home, Restart or Next, keeping a win whose panel is still to
    // come; false when a way out was taken already.
    bool Leave();
    engine::Routine Tutorial();

    enum class Phase { Objective, ClosingObjective, Playing, Ended };
    Phase _phase = Phase::Objective;
    // Set by the first of Home, Restart and Next; the scene is on its way out.
    bool _leaving = false;
    // Pause was asked while the objective dialog closed.
    bool _pauseWhenPlayBegins = false;
};

}  // namespace kitefight
