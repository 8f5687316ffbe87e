#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Devices.h"

namespace engine {
class Button;
}

namespace kitefight {

// The keys of a dialog: Enter, Space or the controller's A press its main button (`submit`), Escape or
// the controller's B its back button (`cancel`); each only when set, and only while the button would
// take a click. The dialog is up while this component is enabled on an active object.
//
// When dialogs are up one above the other, the one that came up last hears the keys, and the keys it
// uses belong to it while it is up: the hold buttons and shortcuts under it leave them alone (Space on
// a dialog presses its button and does not also pull). A press answered here is answered for every
// reader, and presses made before the dialog came up do not press its buttons.
class DialogKeys : public engine::Component {
public:
    engine::Button* submit = nullptr;
    engine::Button* cancel = nullptr;
    // For a dialog that stays active after its main button is clicked (the objective dialog shrinks
    // away): its keys go with that first click, by key or by pointer.
    bool untilSubmitted = false;

    static constexpr engine::Key kSubmitKeys[] = {engine::Key::Enter, engine::Key::Space};
    static constexpr engine::Key kCancelKeys[] = {engine::Key::Escape};
    static constexpr engine::GamepadButton kSubmitButton = engine::GamepadButton::South;
    static constexpr engine::GamepadButton kCancelButton = engine::GamepadButton::East;

    // The dialog that hears the keys now, or nullptr when none is up.
    static DialogKeys* Top();
    // Whether the dialog on top uses this key or controller button.
    static bool Claims(engine::Key key);
    static bool Claims(engine::GamepadButton button);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnSubmitted();
    bool Uses(engine::Key key) const;
    bool Uses(engine::GamepadButton button) const;
    // True when one of the keys or the button has a press no reader has answered; answers them all.
    template <size_t N>
    static bool TakePress(const engine::Key (&keys)[N], engine::GamepadButton button);
    template <size_t N>
    static void AnswerAll(const engine::Key (&keys)[N], engine::GamepadButton button);

    // The dialogs up now, in the order they came up. Entries leave when their dialog is disabled, so
    // none outlives its component.
    static std::vector<DialogKeys*>& Open();
};

}  // namespace kitefight
