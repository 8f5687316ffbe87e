#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class RectTransform;

// A value in [minValue, maxValue] shown as a fill (a progress bar) and an optional handle. The value
// is clamped to the range after every change. While interactable, pressing or dragging on it sets
// the value from the pointer's place along the track.
//
// The fill follows the value: a fill rectangle whose Image is of the Filled type gets its fill amount
// set; any other fill rectangle is stretched by its anchors along the slider's direction. The handle
// is anchored at the value's place. The track is the handle's parent rectangle (or the fill's, or the
// slider's own).
class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    // Called with the new value after every change that moved it.
    CallbackList<void(float)> onValueChanged;

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    // Changing the range clamps the value into it (telling listeners when it moves).
    void SetMinValue(float value);
    void SetMaxValue(float value);

    float value() const { return _value; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Own flag, enabled on an active object, and every canvas group above it interactable.
    bool IsInteractable() const;

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;

    // Brings the fill and the handle to the current value (also done on every change).
    void UpdateVisuals();

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    RectTransform* Track() const;
    void SetFromPointer(Vector2 screen);

    float _minValue = 0.f;
    float _maxValue = 1.f;
    float _value = 0.f;
    bool _interactable = true;
    Vector2 _grabOffset;  // where on the handle the pointer took it, so the handle does not jump
};

}  // namespace engine
