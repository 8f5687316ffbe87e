#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

// A pressable widget: a click (press and release over it) calls `onClick` in order. It needs a
// raycast-target graphic on its object or below it to be hit (usually an Image on the same object).
//
// While not interactable (its own flag, or a canvas group above it) it ignores the pointer, still
// stopping it from reaching what lies under it, and its target graphic is tinted `disabledColor`.
// While pressed the target graphic is tinted `pressedColor`.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    // Listeners, each with its owner token (or target object) so it can be removed again.
    CallbackList<void()> onClick;

    // The graphic tinted for the button's state; the first Graphic on the same object when not set.
    Graphic* targetGraphic = nullptr;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return _interactable; }
    void SetInteractable(bool value);
    // Whether a click would act now: enabled on an active object, its own flag and every canvas group
    // above it interactable.
    bool IsInteractable() const;
    bool isPressed() const { return _pressCount > 0; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshTint();

    bool _interactable = true;
    int _pressCount = 0;  // pointers holding it down (several fingers may)
};

}  // namespace engine
