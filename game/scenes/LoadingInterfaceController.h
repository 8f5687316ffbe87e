#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace kitefight {

class BoolEventChannelSO;
class FloatVariableSO;

// Shows and hides the loading screen on the toggle channel and drives its bar from the shared load
// progress: the bar's first half follows the progress, its second half fills over the `waitTime`
// seconds after the progress reached 1 (the scene loader's hold). The bar never moves faster than
// one full bar per second of game time, and every toggle, on or off, starts it empty again.
class LoadingInterfaceController : public engine::Component {
public:
    // Scene settings.
    FloatVariableSO* loadingProgress = nullptr;  // the scene loader's progress asset
    engine::Image* fillImage = nullptr;          // the bar, a filled image
    engine::GameObject* loadingInterface = nullptr;
    BoolEventChannelSO* toggleLoadingScreen = nullptr;

    // Run time.
    bool isActive = false;
    // Seconds over which the bar's second half fills; fixed.
    float waitTime = 2.f;
    // Seconds since the progress reached 1, at most waitTime.
    float elapsedTime = 0.f;
    // The bar's target fill this frame.
    float finalValue = 0.f;

    // The handler on the toggle channel.
    void ToggleLoadingScreen(bool state);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace kitefight
