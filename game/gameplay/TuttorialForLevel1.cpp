/*
 * Drives the hand hint from a coroutine that checks its target again every frame until enough
 * visible time has added up.
 */
#include "game/gameplay/TuttorialForLevel1.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/DataControllerSO.h"

namespace kitefight {

void TuttorialForLevel1::Start() {
    if (dataController->selectedLevel != 0) {
        Imgaehand->SetActive(false);
        return;
    }
    StartCoroutine(TutorialforL1());
}

bool TuttorialForLevel1::TargetShown() const {
    return handTarget == nullptr || handTarget->activeInHierarchy();
}

engine::Routine TuttorialForLevel1::TutorialforL1() {
    // A hand pointing at nothing would point at whatever lies behind it.
    double shown = 0.0;
    while (shown < kHandSeconds) {
        const bool visible = TargetShown();
        Imgaehand->SetActive(visible);
        co_await engine::NextFrame{};
        // Uses the visibility read before the wait, so a frame counts only if the hand was put up
        // for it; at 0.02 s a frame, six seconds take about 300 such frames.
        if (visible) shown += engine::Time::deltaTime();
    }
    Imgaehand->SetActive(false);
}

}  // namespace kitefight
