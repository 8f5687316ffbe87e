#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace kitefight {

class DataControllerSO;
class VoidEventChannelSO;

// The scissor power-up: the button that asks for a rewarded ad, the reward that shows the scissor
// widget, and the cut test that, while the scissor is being dragged, looks along the camera ray through
// it for an enemy string. The first string met is cut as if its fight had been won. It sits on an
// object that stays active while the widget is hidden.
class ReelCuttingScissor : public engine::Component {
public:
    static constexpr float kRayLength = 200.f;
    // Between two frames of a drag the path is searched this many reference pixels apart: finer than
    // an enemy string seen at the back of the sky (0.1 units wide, about 0.6 pixels at depth 145).
    static constexpr float kSweepSpacing = 0.25f;
    static constexpr int kMaxSweepCasts = 2048;

    DataControllerSO* dataController = nullptr;
    engine::RectTransform* scissorRect = nullptr;  // the widget, hidden until a reward is earned
    int enemyStringLayer = 0;                      // layer mask
    engine::Button* scissorButton = nullptr;
    VoidEventChannelSO* showRewardedAdChannel = nullptr;
    VoidEventChannelSO* peechaWinChannel = nullptr;
    VoidEventChannelSO* rewardedAdCompleteChannel = nullptr;
    VoidEventChannelSO* rewardedAdLoadedChannel = nullptr;
    // The first level's scissor tip: it leaves once the player goes for the scissor, and does not come
    // up after that. None set, none.
    engine::GameObject* scissorTip = nullptr;
    // Armed only while the shown scissor is dragged: a hidden scissor resting over the sky must never
    // cut a string that passes behind it.
    bool canCutWithScissor = false;
    engine::Camera* cam = nullptr;

    // The scissor button's click.
    void ShowRewardedForScissor();
    void StartCutting() { canCutWithScissor = true; }
    void StopCutting() { canCutWithScissor = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void EnableScissor();
    void MakeScissorButtonInteractable();
    // Casts the camera ray through one screen point; on a hit cuts that enemy and raises the win.
    bool CutAt(engine::Vector2 screenPoint);
    void TakeTipAway();

    bool _scissorTaken = false;  // the player asked for the scissor or earned one

    bool _hasLastPoint = false;
    engine::Vector2 _lastPoint{};
};

}  // namespace kitefight
