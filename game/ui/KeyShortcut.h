#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/input/Devices.h"

namespace kitefight {

// Calls an operation when a key (or a controller button) is pressed: desktop shortcuts such as Escape
// or the controller's B for pause. Every press counts, a tap between two frames included; a press made
// before the shortcut appeared does not, nor one that a dialog up at the time uses (see DialogKeys).
// A press answered here is answered for every reader, so one press fires one shortcut.
class KeyShortcut : public engine::Component {
public:
    engine::Key key = engine::Key::None;
    std::optional<engine::GamepadButton> button;
    std::function<void()> onPressed;

protected:
    void OnEnable() override;
    void Update() override;

private:
    bool _appeared = false;  // enabled since the last frame
};

}  // namespace kitefight
