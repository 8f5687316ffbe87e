#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class EnvironmentSO;

// The environment grid: one button per environment, each showing its environment's cover. Choosing one
// writes it into the player data and moves on to level selection; Back returns to the reel panel.
class EnvironmentSelectionManager : public engine::Component {
public:
    DataControllerSO* dataController = nullptr;
    engine::GameObject* levelSelectionMenu = nullptr;
    engine::GameObject* reelSelectionMenu = nullptr;
    std::vector<EnvironmentSO*> environments;
    std::vector<engine::Button*> envButtons;  // same order; at least as many as `environments`

    // Bound to each environment button with that button's environment.
    void TrySelectEnvironment(EnvironmentSO* environment);
    void Back();

protected:
    void Start() override;
};

}  // namespace kitefight
