/*
 * Keeps a number inside a range, mirrors it in anchors or a fill amount, and lets a pointer change
 * it. Changes from code and from the pointer all end in Set, which clamps, stores, redraws and
 * only then tells listeners. Pointer input turns a screen point into a fraction along the track
 * and then into a value. A press fixes the grab offset that later drags subtract, so a drag relies
 * on the press before it.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::BottomToTop;
}

// Index of the layout axis the slider runs along: 0 for x, 1 for y.
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}

float& AxisValue(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

bool Slider::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableInParents(gameObject());
}

void Slider::SetMinValue(float value) {
    // The ends move one at a time: from 0..1 with value 0, a minimum of 5 first clamps the value
    // to 1, then a maximum of 10 clamps it to 5, and listeners hear both.
    _minValue = value;
    Set(_value, true);
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
    if (_maxValue == _minValue) return 0.f;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float fraction) { SetValue(Mathf::Lerp(_minValue, _maxValue, fraction)); }

void Slider::Set(float value, bool notify) {
    // A stored NaN would compare as changed on every later call, because it differs even from
    // itself.
    if (value != value) value = _minValue;  // NaN
    // The ends may be given in reverse, so they are put in order before clamping.
    const float lo = _minValue < _maxValue ? _minValue : _maxValue;
    const float hi = _minValue < _maxValue ? _maxValue : _minValue;
    const float clamped = Mathf::Clamp(value, lo, hi);
    const bool changed = clamped != _value;
    _value = clamped;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(_value);
}

void Slider::OnEnable() { UpdateVisuals(); }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = AxisOf(direction);
    const bool reversed = Reversed(direction);
    if (fillRect) {
        Image* image = fillRect->GetComponent<Image>();
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else {
            // Only the anchors on the slider's axis change. At n = 0.25 a left-to-right fill spans
            // 0 to 0.25, a right-to-left one 0.75 to 1.
            Vector2 min = fillRect->anchorMin();
            Vector2 max = fillRect->anchorMax();
            // y runs down the screen: a fill from the bottom grows up from the lower edge.
            AxisValue(min, axis) = reversed ? 1.f - n : 0.f;
            AxisValue(max, axis) = reversed ? 1.f : n;
            if (!(min == fillRect->anchorMin()) || !(max == fillRect->anchorMax()))
                fillRect->SetAnchors(min, max);
        }
    }
    if (handleRect) {
        Vector2 min = handleRect->anchorMin();
        Vector2 max = handleRect->anchorMax();
        // Both anchors meet in one point, so the handle keeps its size along the axis.
        AxisValue(min, axis) = AxisValue(max, axis) = reversed ? 1.f - n : n;
        if (!(min == handleRect->anchorMin()) || !(max == handleRect->anchorMax()))
            handleRect->SetAnchors(min, max);
    }
}

RectTransform* Slider::Track() const {
    for (RectTransform* part : {handleRect, fillRect}) {
        if (!part) continue;
        if (const GameObject* parent = part->gameObject().parent())
            if (auto* track = parent->GetComponent<RectTransform>()) return track;
    }
    return GetComponent<RectTransform>();
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* track = Track();
    if (!track) return;
    Vector2 local;
    // On failure the value stays as it was.
    if (!track->ScreenToLocalPoint(screen - _grabOffset, local)) return;
    const Rect area = track->rect();
    const int axis = AxisOf(direction);
    const float extent = axis == 0 ? area.width : area.height;
    if (extent <= 0.f) return;
    // Local coordinates start at the pivot, not the edge: with xMin -100 and width 200, x = 50
    // gives 150 / 200 = 0.75.
    const float along = axis == 0 ? (local.x - area.xMin()) / extent : (local.y - area.yMin()) / extent;
    const float fraction = Mathf::Clamp01(along);
    SetNormalizedValue(Reversed(direction) ? 1.f - fraction : fraction);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    if (!IsInteractable()) return;
    // A press on the bare track must not inherit the offset of an earlier grab.
    _grabOffset = Vector2::Zero();
    if (handleRect && handleRect->ContainsScreenPoint(eventData.position)) {
        // Taking the handle itself keeps it under the pointer instead of snapping its centre there.
        const UiFrame frame = handleRect->ResolveFrame();
        // Grabbed at x = 110 with its centre at 100, the handle gets an offset of 10, so a drag to
        // 130 counts as 120.
        _grabOffset = eventData.position - frame.localToScreen.Apply(frame.LocalRect().Center());
        return;
    }
    SetFromPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    if (!IsInteractable()) return;
    SetFromPointer(eventData.position);
}

}  // namespace engine
