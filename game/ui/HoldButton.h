#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/input/Devices.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Graphic;
}

namespace kitefight {

// A button that reports press (true) and let-go (false), held by any finger, by its keyboard keys or
// by a controller trigger — all of them press the same button.
class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    enum class Trigger { None, Left, Right };

    std::function<void(bool)> onHoldChanged;
    engine::Key key = engine::Key::None;
    engine::Key secondKey = engine::Key::None;
    Trigger trigger = Trigger::None;
    engine::Graphic* targetGraphic = nullptr;
    engine::Color pressedTint{0.75f, 0.75f, 0.75f, 1.f};

    bool isHeld() const { return _held; }

    void OnPointerDown(const engine::PointerEventData& eventData) override;
    void OnPointerUp(const engine::PointerEventData& eventData) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();

    int _pointers = 0;
    bool _devicesHeld = false;
    bool _held = false;
};

}  // namespace kitefight
