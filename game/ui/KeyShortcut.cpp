#include "game/ui/KeyShortcut.h"

#include "game/ui/DialogKeys.h"

namespace kitefight {

void KeyShortcut::OnEnable() { _appeared = true; }

void KeyShortcut::Update() {
    auto& devices = engine::InputDevices::Current();
    if (_appeared) {
        // Its first frame (the key is set after the component is added): older presses are spent.
        _appeared = false;
        if (key != engine::Key::None) devices.keyboard.AnswerPresses(key);
        if (button) devices.gamepad.AnswerPresses(*button);
        return;
    }
    bool pressed = false;
    // A press a dialog uses is the dialog's to answer, now or when its turn comes.
    if (key != engine::Key::None && !DialogKeys::Claims(key) &&
        devices.keyboard.PressCount(key) != devices.keyboard.AnsweredPresses(key)) {
        devices.keyboard.AnswerPresses(key);
        pressed = true;
    }
    if (button && !DialogKeys::Claims(*button) &&
        devices.gamepad.PressCount(*button) != devices.gamepad.AnsweredPresses(*button)) {
        devices.gamepad.AnswerPresses(*button);
        pressed = true;
    }
    if (pressed && onPressed) onPressed();
}

}  // namespace kitefight
