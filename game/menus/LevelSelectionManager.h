#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class GameSceneSO;
class LoadEventChannelSO;

// Level selection: one button per level, in level order; levels 0 to UnlockedLevels are open, the
// others locked, each button's third child (index 2) being its lock marker. Choosing a level records it
// in the player data and asks the scene loader for the gameplay scene, with loading screen and fade.
class LevelSelectionManager : public engine::Component {
public:
    DataControllerSO* dataController = nullptr;
    GameSceneSO* gameplayScene = nullptr;
    engine::GameObject* envSelectionManager = nullptr;  // the environment panel that Back reopens
    std::vector<engine::Button*> levelBtns;
    LoadEventChannelSO* loadGameplayChannel = nullptr;

    static constexpr int kLockMarkerChild = 2;

    // Bound to each level button with its level number (its position in `levelBtns`). The first choice
    // is the one played: a level button pressed while that level loads changes nothing.
    void LoadGameplay(int level);
    void Back();

protected:
    void Start() override;

private:
    bool _levelChosen = false;
};

}  // namespace kitefight
