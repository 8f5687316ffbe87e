/*
 * Keeps one shared stack of enabled dialogs and turns unanswered presses into clicks on the
 * buttons of the last one. Enabling a dialog uses up earlier presses and then pushes it; disabling
 * takes it out. Claims lets other input readers ask first whether a press belongs to the top
 * dialog.
 */
#include "game/ui/DialogKeys.h"

#include <algorithm>

#include "engine/ui/Button.h"

namespace kitefight {

namespace {

void Press(engine::Button* button) {
    if (button != nullptr && button->IsInteractable()) button->onClick.Invoke();
}

}  // namespace

std::vector<DialogKeys*>& DialogKeys::Open() {
    // Built on the first call, so it is ready whichever code asks first.
    static std::vector<DialogKeys*> open;
    return open;
}

DialogKeys* DialogKeys::Top() { return Open().empty() ? nullptr : Open().back(); }

bool DialogKeys::Claims(engine::Key key) {
    const DialogKeys* top = Top();
    return top != nullptr && top->Uses(key);
}

bool DialogKeys::Claims(engine::GamepadButton button) {
    const DialogKeys* top = Top();
    return top != nullptr && top->Uses(button);
}

bool DialogKeys::Uses(engine::Key key) const {
    // Only a set button claims its keys, but it claims them even while it takes no clicks.
    if (submit != nullptr &&
        std::find(std::begin(kSubmitKeys), std::end(kSubmitKeys), key) != std::end(kSubmitKeys))
        return true;
    return cancel != nullptr &&
           std::find(std::begin(kCancelKeys), std::end(kCancelKeys), key) != std::end(kCancelKeys);
}

bool DialogKeys::Uses(engine::GamepadButton button) const {
    return (submit != nullptr && button == kSubmitButton) || (cancel != nullptr && button == kCancelButton);
}

template <size_t N>
bool DialogKeys::TakePress(const engine::Key (&keys)[N], engine::GamepadButton button) {
    auto& devices = engine::InputDevices::Current();
    // Comparing counts rather than the key's present state also catches a key pressed and released
    // between two updates.
    bool pressed = devices.gamepad.PressCount(button) != devices.gamepad.AnsweredPresses(button);
    for (engine::Key key : keys)
        pressed = pressed || devices.keyboard.PressCount(key) != devices.keyboard.AnsweredPresses(key);
    // Enter and Space pressed together are answered together, so they make one click.
    if (pressed) AnswerAll(keys, button);
    return pressed;
}

template <size_t N>
void DialogKeys::AnswerAll(const engine::Key (&keys)[N], engine::GamepadButton button) {
    auto& devices = engine::InputDevices::Current();
    devices.gamepad.AnswerPresses(button);
    for (engine::Key key : keys) devices.keyboard.AnswerPresses(key);
}

void DialogKeys::OnEnable() {
    // The press that brought the dialog up (Escape for the pause panel, say) is not one of its own.
    AnswerAll(kSubmitKeys, kSubmitButton);
    AnswerAll(kCancelKeys, kCancelButton);
    Open().push_back(this);
    if (untilSubmitted && submit != nullptr) submit->onClick.Add(this, [this] { OnSubmitted(); });
}

void DialogKeys::OnSubmitted() { SetEnabled(false); }

void DialogKeys::OnDisable() {
    if (untilSubmitted && submit != nullptr) submit->onClick.Remove(this);
    auto& open = Open();
    // A dialog can go while another is above it, so it is searched for rather than popped.
    if (auto it = std::find(open.begin(), open.end(), this); it != open.end()) open.erase(it);
}

void DialogKeys::Update() {
    if (Top() != this) return;
    // One press, one button: a submit press is taken before a cancel press of the same frame.
    if (submit != nullptr && TakePress(kSubmitKeys, kSubmitButton)) {
        // The press is already answered here, so a button that takes no clicks uses it up instead
        // of saving it.
        Press(submit);
        // A cancel press of this frame stays unanswered and can still be taken in the next update.
        return;
    }
    if (cancel != nullptr && TakePress(kCancelKeys, kCancelButton)) Press(cancel);
}

}  // namespace kitefight
