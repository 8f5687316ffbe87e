#include "game/ui/KeyShortcut.h"

namespace kitefight {

void KeyShortcut::Update() {
    const uint32_t presses = engine::InputDevices::Current().keyboard.PressCount(key);
    // Presses made before the shortcut appeared (a key already held then included) do not fire it.
    const bool pressed = _started && presses != _seenPresses;
    _started = true;
    _seenPresses = presses;
    if (pressed && onPressed) onPressed();
}

}  // namespace kitefight
