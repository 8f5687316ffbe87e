#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

namespace kitefight {

class ReelCuttingScissor;

// The scissor widget under the finger: a press opens it (a tilt), a drag moves it after the finger
// with a short critically damped lag and arms the cut test, a release disarms it and sends it back to
// its resting place, where it waits for another try.
class Scissor : public engine::Component,
                public engine::IPointerDownHandler,
                public engine::IDragHandler,
                public engine::IPointerUpHandler {
public:
    static constexpr float kOpenDegrees = 20.f;  // about the screen-facing z axis
    static constexpr float kTweenSeconds = 0.5f;

    ReelCuttingScissor* reelCutting = nullptr;
    engine::RectTransform* rectTransform = nullptr;
    engine::Vector3 velocity{};       // the drag smoothing's carried velocity
    float dampingSpeed = 0.05f;       // drag smoothing time, seconds
    engine::Vector3 startPosition{};  // local position when first activated: the resting place
    engine::Vector3 offset{};         // grip point: pointer minus widget position at the press
    engine::Vector3 globalMousePosition{};

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnDrag(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    bool GetWorldPointFromScreenPoint(const engine::RectTransform& rect, engine::Vector2 screenPoint,
                                      const engine::Camera* cam, engine::Vector3& worldPoint) const;

    engine::Tween _moveTween;
    engine::Tween _turnTween;
};

}  // namespace kitefight
