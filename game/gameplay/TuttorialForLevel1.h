#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class GameObject;
}

namespace kitefight {

class DataControllerSO;

// The hand hint of the first level: shown for a few seconds of game time on level index 0, hidden at
// once on every other level. Decided by the level alone, whatever the tutorial flag says. The hand
// points at a widget and is up only while that widget is on screen: it waits for the widget to show
// and counts its seconds only while the widget is there.
class TuttorialForLevel1 : public engine::Component {
public:
    static constexpr float kHandSeconds = 6.f;

    DataControllerSO* dataController = nullptr;
    engine::GameObject* Imgaehand = nullptr;   // the hand hint
    engine::GameObject* handTarget = nullptr;  // what the hand points at; none set, always there

protected:
    void Start() override;

private:
    bool TargetShown() const;
    engine::Routine TutorialforL1();
};

}  // namespace kitefight
