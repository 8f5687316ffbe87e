/*
 * Builds the action collection from JSON text, keeps raw pointers to its map and action, and
 * forwards the action's three phases to registered receivers. The collection owns what those
 * pointers refer to, so they are valid only while it lives. Without it they are null, and enabling
 * or disabling does nothing.
 */
#include "game/core/GameInput.h"

#include <algorithm>

namespace kitefight {

namespace {

const std::vector<engine::InputAction*>& NoActions() {
    // Static, so begin() and end() give iterators into the same empty vector and a loop over them
    // ends at once.
    static const std::vector<engine::InputAction*> none;
    return none;
}

}  // namespace

GameInput::GameInput() : GameInput(kActionMapJson) {}

GameInput::GameInput(std::string_view actionMapText)
    : _asset(engine::InputActionAsset::FromJson(actionMapText)) {
    if (!_asset) return;  // the reason is logged
    m_Gameplay = _asset->FindActionMap("Gameplay", /*required=*/true);
    if (m_Gameplay) m_Gameplay_Move = m_Gameplay->FindAction("Move", /*required=*/true);
}

GameInput::~GameInput() = default;

engine::InputActionAsset::const_iterator GameInput::begin() const {
    return _asset ? _asset->begin() : NoActions().begin();
}

engine::InputActionAsset::const_iterator GameInput::end() const {
    return _asset ? _asset->end() : NoActions().end();
}

void GameInput::Dispose() {
    m_Gameplay = nullptr;
    m_Gameplay_Move = nullptr;
    _asset.reset();
}

void GameInput::GameplayActions::Enable() {
    if (Get()) Get()->Enable();
}

void GameInput::GameplayActions::Disable() {
    if (Get()) Get()->Disable();
}

bool GameInput::GameplayActions::enabled() const { return Get() && Get()->enabled(); }

void GameInput::GameplayActions::AddCallbacks(IGameplayActions* instance) {
    auto& receivers = m_Wrapper->m_GameplayActionsCallbackInterfaces;
    if (!instance || std::find(receivers.begin(), receivers.end(), instance) != receivers.end()) return;
    receivers.push_back(instance);
    engine::InputAction* move = Move();
    if (!move) return;
    // The lambda keeps a raw pointer, so the receiver must stay alive while registered.
    auto onMove = [instance](const engine::InputAction::CallbackContext& context) {
        instance->OnMove(context);
    };
    // The receiver's address is the owner token by which UnregisterCallbacks later removes these
    // entries.
    move->started.Add(instance, onMove);
    move->performed.Add(instance, onMove);
    move->canceled.Add(instance, onMove);
}

void GameInput::GameplayActions::UnregisterCallbacks(IGameplayActions* instance) {
    engine::InputAction* move = Move();
    if (!move) return;
    move->started.Remove(instance);
    move->performed.Remove(instance);
    move->canceled.Remove(instance);
}

void GameInput::GameplayActions::SetCallbacks(IGameplayActions* instance) {
    auto& receivers = m_Wrapper->m_GameplayActionsCallbackInterfaces;
    // The entries come off the action before the list is cleared, because the list is the record
    // of their tokens.
    for (IGameplayActions* receiver : receivers) UnregisterCallbacks(receiver);
    receivers.clear();
    AddCallbacks(instance);
}

}  // namespace kitefight
