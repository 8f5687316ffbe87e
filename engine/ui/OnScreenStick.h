#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A virtual thumb stick for touch screens, feeding the gamepad's left stick.
//
// It sits on the stick's base (which needs a raycast-target graphic, so touching anywhere on the base
// works); the knob is a child rectangle. Pressing and dragging moves the knob's centre to the pointer,
// kept within `movementRange` reference pixels of its resting place, and writes the left stick as the
// knob's offset divided by the range, y up positive (the screen's y runs down). Inside a small dead
// centre (`deadZone`, a fraction of the range) the stick reads (0, 0). Letting go, or the stick going
// away, puts the knob back at rest and the stick to (0, 0). One pointer drives it at a time; others
// that touch it meanwhile are ignored. Not under a non-interactable canvas group.
class OnScreenStick : public Component,
                      public IPointerDownHandler,
                      public IDragHandler,
                      public IPointerUpHandler {
public:
    // The moving part; the first child with a RectTransform when not set.
    RectTransform* knob = nullptr;
    float movementRange = 100.f;
    float deadZone = 0.1f;

    // The stick value it last wrote ((0, 0) at rest).
    Vector2 value() const { return _value; }
    bool isHeld() const { return _held; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    bool EnsureKnob();
    void MoveTo(Vector2 screen);
    void Rest();
    void Write(Vector2 stick);

    bool _restKnown = false;
    Vector3 _rest;        // the knob's local position at rest
    Vector2 _restCentre;  // its centre at rest, in the base's local space
    bool _held = false;
    int _pointerId = 0;
    Vector2 _value;
};

}  // namespace engine
