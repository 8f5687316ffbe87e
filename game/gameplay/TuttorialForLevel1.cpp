#include "game/gameplay/TuttorialForLevel1.h"

#include "engine/core/GameObject.h"
#include "game/core/DataControllerSO.h"

namespace kitefight {

void TuttorialForLevel1::Start() {
    if (dataController->selectedLevel != 0) {
        Imgaehand->SetActive(false);
        return;
    }
    StartCoroutine(TutorialforL1());
}

engine::Routine TuttorialForLevel1::TutorialforL1() {
    Imgaehand->SetActive(true);
    co_await engine::WaitForSeconds{kHandSeconds};
    Imgaehand->SetActive(false);
}

}  // namespace kitefight
