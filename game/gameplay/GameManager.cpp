#include "game/gameplay/GameManager.h"

#include <fmt/format.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/ads/Analytics.h"
#include "game/core/DataControllerSO.h"
#include "game/core/InputReader.h"
#include "game/core/LoadEventChannelSO.h"
#include "game/core/VoidEventChannelSO.h"
#include "game/gameplay/LevelManager.h"

namespace kitefight {

void GameManager::Awake() {
    // The clock and the input reader outlive the scene: a level left while paused, or while the stick
    // was live, must not carry that into this one. Input comes on when the objective dialog has closed.
    engine::Time::SetTimeScale(1.f);
    inputReader->DisableAllInput();
}

void GameManager::OnEnable() {
    PeechaWinChannel->OnEventRaised.Add(this, &GameManager::OnPeechaWin);
    PeechaLoseChannel->OnEventRaised.Add(this, &GameManager::OnPeechaLose);
}

void GameManager::OnDisable() {
    PeechaWinChannel->OnEventRaised.Remove(this, &GameManager::OnPeechaWin);
    PeechaLoseChannel->OnEventRaised.Remove(this, &GameManager::OnPeechaLose);
}

void GameManager::Start() {
    levelManager = GetComponent<LevelManager>();
    SendProgression(ProgressionStatus::Start);
    enemiesForThisLevel = levelManager->GetNumOfEnemiesForLevel(dataController->selectedLevel);
    levelNumText->text = fmt::format("Level {0}", dataController->selectedLevel + 1);
    objectiveText->text = fmt::format("Cut {0} Kites To Complete The Level", enemiesForThisLevel);
    remainingEnemiesText->text = fmt::format("{0}/{1}", enemiesKilled, enemiesForThisLevel);
    engine::DoScale(*objectiveDialog, 1.f, kDialogSeconds).SetEase(engine::Ease::OutBack);
}

void GameManager::SendProgression(ProgressionStatus status) const {
    if (analytics == nullptr) return;
    analytics->ProgressionEvent(status, fmt::format("Level {0}", dataController->selectedLevel + 1));
}

void GameManager::StartGame() {
    if (_phase != Phase::Objective) return;
    _phase = Phase::ClosingObjective;
    engine::DoScale(*objectiveDialog, 0.f, kDialogSeconds).OnComplete([this] { OnObjectiveDialogClosed(); });
}

void GameManager::OnObjectiveDialogClosed() {
    _phase = Phase::Playing;
    gameplayUI->SetActive(true);
    if (dataController->showTutorial) {
        // The tutorial switches input on when its last hint has gone.
        StartCoroutine(Tutorial());
    } else {
        inputReader->EnableGameplayInput();
    }
    if (_pauseWhenPlayBegins) {
        _pauseWhenPlayBegins = false;
        Pause();
    }
}

engine::Routine GameManager::Tutorial() {
    co_await engine::WaitForSeconds{kTutorialLeadIn};
    joystickTutorial->SetActive(true);
    co_await engine::WaitForSeconds{kButtonHintSeconds};
    joystickTutorial->SetActive(false);
    releaseBtnTutorial->SetActive(true);
    co_await engine::WaitForSeconds{kButtonHintSeconds};
    releaseBtnTutorial->SetActive(false);
    pullBtnTutorial->SetActive(true);
    co_await engine::WaitForSeconds{kButtonHintSeconds};
    pullBtnTutorial->SetActive(false);
    TutorialForL1->SetActive(true);
    co_await engine::WaitForSeconds{kLastHintSeconds};
    TutorialForL1->SetActive(false);
    // The scissor hint stays up; the scene decides how it is dismissed.
    if (dataController->selectedLevel == 0) ScissorForL1->SetActive(true);
    inputReader->EnableGameplayInput();
}

void GameManager::OnPeechaWin() {
    ++enemiesKilled;
    remainingEnemiesText->text = fmt::format("{0}/{1}", enemiesKilled, enemiesForThisLevel);
    if (enemiesKilled < enemiesForThisLevel) return;
    // NOTE: a win reported after the target (the scissor during the last fall, say) runs this again:
    // another title, another panel, another completion event and save request.
    gameEndTitleText->text = "Level Completed";
    gameEndTitleImage->SetActive(true);
    gameWinKitesCountText->text = fmt::format("{0}/{1}", enemiesForThisLevel, enemiesForThisLevel);
    Invoke(&GameManager::ShowGameWinPanel, kPanelDelaySeconds);
}

void GameManager::OnPeechaLose() {
    gameEndTitleText->text = "Level Failed";
    gameEndTitleImage->SetActive(true);
    gameLoseKitesCountText->text = fmt::format("{0}/{1}", enemiesKilled, enemiesForThisLevel);
    Invoke(&GameManager::ShowGameLosePanel, kPanelDelaySeconds);
}

void GameManager::ShowGameWinPanel() {
    _phase = Phase::Ended;
    inputReader->DisableAllInput();
    SendProgression(ProgressionStatus::Complete);
    gameWinPanel->SetActive(true);
    KeepWin();
}

void GameManager::KeepWin() {
    const int level = dataController->selectedLevel;
    if (level == kLastTutorialLevel) dataController->showTutorial = false;
    // The unlocked value is the highest playable level: only winning that very level opens another.
    if (level != kLastLevel && level == dataController->UnlockedLevels())
        dataController->SetUnlockedLevels(level + 1);
    saveDataEventChannel->RaiseEvent();
}

bool GameManager::WonWithPanelToCome() const {
    return _phase == Phase::Playing && enemiesForThisLevel > 0 && enemiesKilled >= enemiesForThisLevel;
}

void GameManager::ShowGameLosePanel() {
    _phase = Phase::Ended;
    SendProgression(ProgressionStatus::Fail);
    gameLosePanel->SetActive(true);
}

void GameManager::Pause() {
    // A pause asked while the objective dialog shrinks (the game left in that half second) is taken
    // as play begins, so the level never starts without the player.
    if (_phase == Phase::ClosingObjective && !_leaving) _pauseWhenPlayBegins = true;
    if (!CanPause()) return;
    engine::Time::SetTimeScale(0.f);
    pausePanel->SetActive(true);
}

void GameManager::Resume() {
    engine::Time::SetTimeScale(1.f);
    pausePanel->SetActive(false);
}

bool GameManager::Leave() {
    if (_leaving) return false;
    _leaving = true;
    if (WonWithPanelToCome()) KeepWin();
    return true;
}

void GameManager::Home() {
    if (!Leave()) return;
    engine::Time::SetTimeScale(1.f);
    loadMainMenuChannel->RaiseEvent(mainMenuScene, true, true);
}

void GameManager::Restart() {
    if (!Leave()) return;
    engine::Time::SetTimeScale(1.f);
    loadGameplayChannel->RaiseEvent(gameplayScene, false, true);
}

void GameManager::Next() {
    if (!Leave()) return;
    const int next = dataController->selectedLevel + 1;
    dataController->selectedLevel = next > kLastLevel ? 0 : next;
    loadGameplayChannel->RaiseEvent(gameplayScene, false, true);
}

}  // namespace kitefight
