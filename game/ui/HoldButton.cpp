#include "game/ui/HoldButton.h"

#include "engine/ui/Graphic.h"

namespace kitefight {

void HoldButton::OnPointerDown(const engine::PointerEventData&) {
    ++_pointers;
    Refresh();
}

void HoldButton::OnPointerUp(const engine::PointerEventData&) {
    if (_pointers > 0) --_pointers;
    Refresh();
}

void HoldButton::Update() {
    const auto& devices = engine::InputDevices::Current();
    bool down = (key != engine::Key::None && devices.keyboard.IsDown(key)) ||
                (secondKey != engine::Key::None && devices.keyboard.IsDown(secondKey));
    if (trigger == Trigger::Left) down = down || devices.gamepad.leftTrigger > 0.5f;
    if (trigger == Trigger::Right) down = down || devices.gamepad.rightTrigger > 0.5f;
    if (down != _devicesHeld) {
        _devicesHeld = down;
        Refresh();
    }
}

void HoldButton::OnDisable() {
    // A hidden button is not held: let go of everything so the kite doesn't keep pulling.
    _pointers = 0;
    _devicesHeld = false;
    Refresh();
}

void HoldButton::Refresh() {
    const bool held = _pointers > 0 || _devicesHeld;
    if (held == _held) return;
    _held = held;
    if (targetGraphic) targetGraphic->SetTint(held ? pressedTint : engine::Color::White());
    if (onHoldChanged) onHoldChanged(held);
}

}  // namespace kitefight
