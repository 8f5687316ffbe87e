/*
 * Turns pointer events into widget motion and into the arming flag on reelCutting, which does its
 * cutting in its own Update. Awake records the resting place that OnEnable and the release return
 * to. A press stores the grip offset that later drags subtract, and it kills the flight home so
 * that the tween and the drag don't both write the position.
 */
#include "game/gameplay/Scissor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/gameplay/ReelCuttingScissor.h"

namespace kitefight {

using engine::Vector3;

void Scissor::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    startPosition = transform().localPosition();
}

void Scissor::OnEnable() {
    // A scissor shown again after a cut comes back closed, at rest, with no flight left over.
    _moveTween.Kill();
    _turnTween.Kill();
    transform().SetLocalPosition(startPosition);
    transform().SetLocalRotation(engine::Quaternion::Identity());
}

bool Scissor::GetWorldPointFromScreenPoint(const engine::RectTransform& rect, engine::Vector2 screenPoint,
                                           const engine::Camera* cam, Vector3& worldPoint) const {
    return engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, screenPoint, cam,
                                                                            worldPoint);
}

void Scissor::OnPointerDown(const engine::PointerEventData& eventData) {
    Vector3 point;
    if (GetWorldPointFromScreenPoint(*rectTransform, eventData.position, eventData.pressEventCamera, point)) {
        globalMousePosition = point;
        // Keeps the widget from jumping under the finger: a press at x 105 on a widget at 100
        // stores 5, so a drag to 125 aims for 120.
        offset = point - rectTransform->worldPosition();
    }
    // A scissor caught on its way back stays in the hand instead of flying on to its resting place.
    _moveTween.Kill();
    _turnTween.Kill();
    _turnTween = engine::DoRotate(transform(), {0.f, 0.f, kOpenDegrees}, kTweenSeconds);
}

void Scissor::OnDrag(const engine::PointerEventData& eventData) {
    Vector3 point;
    if (!GetWorldPointFromScreenPoint(*rectTransform, eventData.position, eventData.pressEventCamera, point))
        return;
    globalMousePosition = point;
    const Vector3 current = rectTransform->worldPosition();
    rectTransform->SetWorldPosition(Vector3::SmoothDamp(current, globalMousePosition - offset, velocity,
                                                        dampingSpeed, engine::Time::deltaTime()));
    // Armed by the drag and not by the press, so a tap that never moves cuts nothing.
    reelCutting->canCutWithScissor = true;
}

void Scissor::OnPointerUp(const engine::PointerEventData&) {
    // Disarmed before the flight home starts, so strings crossed on the way back stay whole.
    reelCutting->canCutWithScissor = false;
    _moveTween.Kill();
    _turnTween.Kill();
    _moveTween = engine::DoLocalMove(transform(), startPosition, kTweenSeconds);
    _turnTween = engine::DoRotate(transform(), {0.f, 0.f, 0.f}, kTweenSeconds);
}

}  // namespace kitefight
