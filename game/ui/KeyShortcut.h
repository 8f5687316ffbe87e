#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/Devices.h"

namespace kitefight {

// Calls an operation when a key goes down (desktop shortcuts such as Escape for pause).
class KeyShortcut : public engine::Component {
public:
    engine::Key key = engine::Key::None;
    std::function<void()> onPressed;

protected:
    void Update() override;

private:
    bool _started = false;
    uint32_t _seenPresses = 0;  // key presses already answered
};

}  // namespace kitefight
