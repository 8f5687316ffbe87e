#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace kitefight {

class DataControllerSO;

// The hand hint of the first level: shown for a few seconds when the component starts on level
// index 0, hidden at once on every other level. Decided by the level alone, whatever the tutorial
// flag says.
class TuttorialForLevel1 : public engine::Component {
public:
    static constexpr float kHandSeconds = 6.f;

    DataControllerSO* dataController = nullptr;
    engine::GameObject* Imgaehand = nullptr;  // the hand hint

protected:
    void Start() override;

private:
    engine::Routine TutorialforL1();
};

}  // namespace kitefight
