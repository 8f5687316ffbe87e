#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() { RefreshTint(); }

void Button::OnDisable() {
    // A button that goes away while held is no longer pressed when it comes back.
    _pressCount = 0;
    if (targetGraphic) targetGraphic->SetTint(normalColor);
}

// Canvas groups change without telling their widgets; pick their state up every frame.
void Button::Update() { RefreshTint(); }

void Button::SetInteractable(bool value) {
    _interactable = value;
    if (!value) _pressCount = 0;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableInParents(gameObject());
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    ++_pressCount;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    if (_pressCount > 0) --_pressCount;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::RefreshTint() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    if (!targetGraphic) return;
    if (!IsInteractable())
        targetGraphic->SetTint(disabledColor);
    else if (_pressCount > 0)
        targetGraphic->SetTint(pressedColor);
    else
        targetGraphic->SetTint(normalColor);
}

}  // namespace engine
