#pragma once

#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/CallbackList.h"
#include "engine/math/Vector2.h"
#include "game/core/GameInput.h"

namespace kitefight {

// The move-vector source shared by every scene. Components never touch devices or GameInput:
// they subscribe to MoveEvent and switch gameplay input on and off through this asset. Gameplay
// input starts off.
class InputReader : public engine::Asset, public GameInput::IGameplayActions {
public:
    InputReader();

    // Listeners of the move vector: started and performed carry the stick or key vector, canceled
    // carries (0, 0). Holds a do-nothing callback from the start, so a raise never meets an empty
    // list.
    engine::CallbackList<void(engine::Vector2)> MoveEvent;

    // Created the first time the asset is enabled and never replaced.
    std::unique_ptr<GameInput> gameInput;

    void OnEnable() override;
    void OnDisable() override;

    void OnMove(const engine::InputAction::CallbackContext& context) override;

    // Each may be called in either state; turning input off while the stick is held raises
    // MoveEvent with (0, 0), turning it on while held raises the held vector at once.
    void EnableGameplayInput();
    void DisableAllInput();
};

}  // namespace kitefight
