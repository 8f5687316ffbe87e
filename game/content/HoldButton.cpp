#include "game/content/HoldButton.h"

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

void KeyShortcut::Update() {
    const uint32_t presses = engine::InputDevices::Current().keyboard.PressCount(key);
    // Presses made before the shortcut appeared (a key already held then included) do not fire it.
    const bool pressed = _started && presses != _seenPresses;
    _started = true;
    _seenPresses = presses;
    if (pressed && onPressed) onPressed();
}

}  // namespace kitefight
