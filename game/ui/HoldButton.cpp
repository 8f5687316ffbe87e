#include "game/ui/HoldButton.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/input/InputActions.h"
#include "engine/ui/Graphic.h"
#include "game/ui/DialogKeys.h"

namespace kitefight {

HoldButton::HoldButton() = default;
HoldButton::~HoldButton() = default;

void HoldButton::BuildActions() {
    using Json = nlohmann::json;
    // Button actions: pressed past half way, let go below three eighths. No initial state check: a
    // key already down when the button appears waits for its next press.
    auto action = [](const char* name) {
        return Json{{"name", name},
                    {"type", "Button"},
                    {"expectedControlType", "Button"},
                    {"initialStateCheck", false}};
    };
    auto binding = [](const char* action, std::string path) {
        return Json{{"action", action}, {"path", std::move(path)}};
    };
    Json bindings = Json::array();
    for (engine::Key k : {key, secondKey})
        if (k != engine::Key::None)
            bindings.push_back(binding("Keys", "<Keyboard>/" + std::string(engine::KeyName(k))));
    if (trigger != Trigger::None)
        bindings.push_back(binding(
            "Trigger", trigger == Trigger::Left ? "<Gamepad>/leftTrigger" : "<Gamepad>/rightTrigger"));
    const Json text = {
        {"name", "HoldButton"},
        {"maps",
         {{{"name", "Hold"}, {"actions", {action("Keys"), action("Trigger")}}, {"bindings", bindings}}}},
        {"controlSchemes", Json::array()}};
    _keys = _trigger = nullptr;
    _actions = engine::InputActionAsset::FromJson(text.dump());
    if (!_actions) return;  // the reason is logged; fingers still work
    _keys = _actions->FindAction("Hold/Keys");
    _trigger = _actions->FindAction("Hold/Trigger");
}

void HoldButton::Connect() {
    if (!_actions || _builtKey != key || _builtSecondKey != secondKey || _builtTrigger != trigger) {
        _builtKey = key;
        _builtSecondKey = secondKey;
        _builtTrigger = trigger;
        BuildActions();
    }
    if (!_actions) return;
    _keys->started.Add(this, [this](const engine::InputActionCallbackContext& c) { OnKeys(c); });
    _keys->canceled.Add(this, [this](const engine::InputActionCallbackContext& c) { OnKeys(c); });
    _trigger->started.Add(this, [this](const engine::InputActionCallbackContext& c) { OnTrigger(c); });
    _trigger->canceled.Add(this, [this](const engine::InputActionCallbackContext& c) { OnTrigger(c); });
    _actions->Enable();
}

void HoldButton::Disconnect() {
    if (!_actions) return;
    _actions->Disable();  // lets go of a key or trigger hold
    _keys->started.Remove(this);
    _keys->canceled.Remove(this);
    _trigger->started.Remove(this);
    _trigger->canceled.Remove(this);
}

void HoldButton::OnEnable() { Connect(); }

void HoldButton::Update() {
    // Settings changed since the actions were built (set after the button was added, say).
    if (_builtKey != key || _builtSecondKey != secondKey || _builtTrigger != trigger) {
        Disconnect();
        Connect();
    }
}

void HoldButton::OnDisable() {
    Disconnect();
    // A hidden button is not held: let go of everything so the kite doesn't keep pulling.
    _pointers = 0;
    _keysHeld = false;
    _triggerHeld = false;
    Refresh();
}

void HoldButton::OnKeys(const engine::InputActionCallbackContext& context) {
    if (context.started()) {
        // A press a dialog uses is the dialog's; the button waits for the next one.
        const bool forDialog = (key != engine::Key::None && DialogKeys::Claims(key)) ||
                               (secondKey != engine::Key::None && DialogKeys::Claims(secondKey));
        if (forDialog) return;
    }
    _keysHeld = context.started();
    Refresh();
}

void HoldButton::OnTrigger(const engine::InputActionCallbackContext& context) {
    _triggerHeld = context.started();
    Refresh();
}

void HoldButton::OnPointerDown(const engine::PointerEventData&) {
    ++_pointers;
    Refresh();
}

void HoldButton::OnPointerUp(const engine::PointerEventData&) {
    if (_pointers > 0) --_pointers;
    Refresh();
}

void HoldButton::Refresh() {
    const bool held = _pointers > 0 || _keysHeld || _triggerHeld;
    if (held == _held) return;
    _held = held;
    if (targetGraphic) targetGraphic->SetTint(held ? pressedTint : engine::Color::White());
    if (onHoldChanged) onHoldChanged(held);
}

}  // namespace kitefight
