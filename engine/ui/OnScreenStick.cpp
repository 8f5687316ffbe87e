/*
 * Follows one pointer from press to release, turning its position into a knob offset and a left
 * stick value. A press runs EnsureKnob, which must have found the rest place before MoveTo can
 * measure from it; drags go on to MoveTo, and release or disabling goes to Rest. _held and
 * _pointerId decide whose events count.
 */
#include "engine/ui/OnScreenStick.h"

#include "engine/core/GameObject.h"
#include "engine/input/Devices.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void OnScreenStick::Start() { EnsureKnob(); }

// Fails when there is no knob to find or the parent's frame cannot be inverted; the next press
// tries again.
bool OnScreenStick::EnsureKnob() {
    if (!knob) {
        for (const auto& child : gameObject().children()) {
            if (auto* rect = child->GetComponent<RectTransform>()) {
                knob = rect;
                break;
            }
        }
    }
    if (!knob) return false;
    // The rest place is wherever the knob stands before it is first moved.
    if (!_restKnown) {
        _rest = knob->transform().localPosition();
        // Offsets are measured from the knob's centre, whatever its pivot.
        const UiFrame frame = knob->ResolveFrame();
        Vector2 centre;
        if (!knob->ScreenToParentPoint(frame.localToScreen.Apply(frame.LocalRect().Center()), centre))
            return false;
        _restCentre = centre;
        _restKnown = true;
    }
    return true;
}

void OnScreenStick::OnPointerDown(const PointerEventData& eventData) {
    if (_held || !CanvasGroup::InteractableInParents(gameObject()) || !EnsureKnob()) return;
    _held = true;
    _pointerId = eventData.pointerId;
    MoveTo(eventData.position);
}

void OnScreenStick::OnDrag(const PointerEventData& eventData) {
    if (!_held || eventData.pointerId != _pointerId) return;
    MoveTo(eventData.position);
}

void OnScreenStick::OnPointerUp(const PointerEventData& eventData) {
    if (!_held || eventData.pointerId != _pointerId) return;
    Rest();
}

void OnScreenStick::OnDisable() {
    // A stick that is not held writes nothing here, so it does not clear a left stick value it did
    // not set.
    if (_held) Rest();
}

void OnScreenStick::MoveTo(Vector2 screen) {
    Vector2 local;
    if (!knob->ScreenToParentPoint(screen, local)) return;
    Vector2 offset = local - _restCentre;
    // The range is a divisor below, so zero or less becomes 1.
    const float range = movementRange > 0.f ? movementRange : 1.f;
    const float length = offset.Magnitude();
    // With a range of 100, an offset of (120, -160) is 200 long, is halved to (60, -80) and reads
    // as (0.6, 0.8).
    if (length > range) offset = offset * (range / length);
    knob->transform().SetLocalPosition({_rest.x + offset.x, _rest.y + offset.y, _rest.z});

    Vector2 stick{offset.x / range, -offset.y / range};
    // Only the value is zeroed; the knob still follows the pointer.
    if (stick.Magnitude() < deadZone) stick = Vector2::Zero();
    Write(stick);
}

void OnScreenStick::Rest() {
    _held = false;
    if (knob && _restKnown) knob->transform().SetLocalPosition(_rest);
    Write(Vector2::Zero());
}

void OnScreenStick::Write(Vector2 stick) {
    _value = stick;
    InputDevices::Current().gamepad.SetLeftStick(stick);
}

}  // namespace engine
