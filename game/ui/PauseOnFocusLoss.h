#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace kitefight {

// Pauses the game when the player leaves it: the window loses the focus, or a phone sends the app to
// the background. It calls `pause` in the frame the loss is heard, and also when it comes up while the
// game is already without the focus (play that starts while the player is away waits for them).
// Coming back does not resume: the player finds the pause panel.
class PauseOnFocusLoss : public engine::Component {
public:
    std::function<void()> pause;

protected:
    void OnEnable() override;
    void Update() override;

private:
    uint32_t _seenLosses = 0;
    bool _pending = false;  // came up unfocused
};

}  // namespace kitefight
