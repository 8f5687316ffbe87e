#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/input/Devices.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Graphic;
class InputAction;
class InputActionAsset;
class InputActionCallbackContext;
}  // namespace engine

namespace kitefight {

// A button that reports press (true) and let-go (false), held by any finger, by its keyboard keys or
// by a controller trigger — all of them press the same button.
//
// Keys and the trigger are read by input actions of the button's own, so a press is reported in the
// frame's input stage, before any component updates: a hold's first frame is the frame its key went
// down, and a tap between two frames holds the button for one frame. A key already held when the
// button appears, or pressed while a dialog that uses it is up (Space on a dialog presses the dialog's
// button), does not hold the button until it is pressed again.
class HoldButton : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    enum class Trigger { None, Left, Right };

    HoldButton();
    ~HoldButton() override;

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
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    // The actions "Keys" and "Trigger", built from the settings above when the button is enabled
    // (again when they have changed since).
    void BuildActions();
    void Connect();
    void Disconnect();
    void OnKeys(const engine::InputActionCallbackContext& context);
    void OnTrigger(const engine::InputActionCallbackContext& context);
    void Refresh();

    std::unique_ptr<engine::InputActionAsset> _actions;
    engine::Key _builtKey = engine::Key::None;
    engine::Key _builtSecondKey = engine::Key::None;
    Trigger _builtTrigger = Trigger::None;
    engine::InputAction* _keys = nullptr;
    engine::InputAction* _trigger = nullptr;
    int _pointers = 0;
    bool _keysHeld = false;
    bool _triggerHeld = false;
    bool _held = false;
};

}  // namespace kitefight
