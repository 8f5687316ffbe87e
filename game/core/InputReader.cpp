/*
 * Connects GameInput to MoveEvent: enabling the asset builds the wrapper and registers this object
 * with it, after which each move notification is passed on as a vector.
 */
#include "game/core/InputReader.h"

namespace kitefight {

namespace {

// Owner of the do-nothing callback; no listener can hold this token.
const char kPlaceholderOwner = 0;

}  // namespace

InputReader::InputReader() {
    MoveEvent.Add(&kPlaceholderOwner, [](engine::Vector2) {});
}

void InputReader::OnEnable() {
    // A later enable keeps the existing wrapper and its registration, since disabling only
    // switches input off.
    if (gameInput) return;
    gameInput = std::make_unique<GameInput>();
    gameInput->Gameplay().SetCallbacks(this);
}

void InputReader::OnDisable() { DisableAllInput(); }

void InputReader::OnMove(const engine::InputAction::CallbackContext& context) {
    MoveEvent.Invoke(context.ReadValue<engine::Vector2>());
}

void InputReader::EnableGameplayInput() {
    if (gameInput) gameInput->Gameplay().Enable();
}

void InputReader::DisableAllInput() {
    if (gameInput) gameInput->Gameplay().Disable();
}

}  // namespace kitefight
