#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace kitefight {

class InputReader;

// Swings its object (a pivot) with the move vector, as the player's kite will.
class SandboxPivot : public engine::Component {
public:
    InputReader* inputReader = nullptr;
    float speed = 45.f;
    engine::Vector2 move;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnMove(engine::Vector2 value);
};

}  // namespace kitefight
