#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/input/Devices.h"
#include "engine/input/InputComposite.h"
#include "engine/input/InputControl.h"
#include "engine/input/InputProcessor.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector2.h"

namespace engine {

class InputAction;
class InputActionMap;
class InputActionAsset;

// Only an action collection builds its maps and actions.
class InputActionBuildKey {
    friend class InputActionAsset;
    InputActionBuildKey() = default;
};

// Value: a continuous value. Callbacks on actuation (started, then performed), on every change
//   while actuated (performed) and on the return to rest (canceled, value zero). When several
//   bindings are actuated, the most actuated one drives the value.
// Button: started and performed when pressed past 0.5, canceled when released below 0.375.
// PassThrough: performed on every change of any binding, with that binding's value; no
//   conflict resolution, no started; canceled only when the map is disabled after a performed.
// Disabling the map cancels an action in progress (canceled, value zero).
// A key or button pressed and let go again between two updates reads as pressed for one update, so
// a quick tap always counts: started and performed at one update, canceled at the next.
enum class InputActionType : uint8_t { Value, Button, PassThrough };

enum class InputActionPhase : uint8_t { Disabled, Waiting, Started, Performed, Canceled };

// What a callback learns about the action that called it.
class InputActionCallbackContext {
public:
    InputActionCallbackContext(InputAction& action, InputActionPhase phase, Vector2 value)
        : _action(&action), _phase(phase), _value(value) {}

    InputAction& action() const { return *_action; }
    InputActionPhase phase() const { return _phase; }
    bool started() const { return _phase == InputActionPhase::Started; }
    bool performed() const { return _phase == InputActionPhase::Performed; }
    bool canceled() const { return _phase == InputActionPhase::Canceled; }

    // ReadValue<Vector2>(), ReadValue<float>() or ReadValue<bool>().
    template <typename T>
    T ReadValue() const;
    Vector2 ReadValueVector2() const { return _value; }
    // A vector-valued action reads as the vector's length.
    float ReadValueFloat() const;
    // Pressed past the button press point (0.5).
    bool ReadValueAsButton() const { return ReadValueFloat() >= 0.5f; }

private:
    InputAction* _action;
    InputActionPhase _phase;
    Vector2 _value;
};

template <>
inline Vector2 InputActionCallbackContext::ReadValue<Vector2>() const {
    return ReadValueVector2();
}
template <>
inline float InputActionCallbackContext::ReadValue<float>() const {
    return ReadValueFloat();
}
template <>
inline bool InputActionCallbackContext::ReadValue<bool>() const {
    return ReadValueAsButton();
}

// The receivers of one notification of an action, with the rules of every callback list.
using InputActionCallbacks = CallbackList<void(const InputActionCallbackContext&)>;

// One binding row of an action map, as written in its text.
struct InputBinding {
    std::string name;
    std::string id;
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

// An action of a map: turns the current values of its bindings into started / performed /
// canceled notifications. It runs while its map is enabled, driven by the InputSystem.
class InputAction {
public:
    using CallbackContext = InputActionCallbackContext;
    using Type = InputActionType;
    using Phase = InputActionPhase;

    explicit InputAction(InputActionBuildKey) {}
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    InputActionCallbacks started;
    InputActionCallbacks performed;
    InputActionCallbacks canceled;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    Type type() const { return _type; }
    const std::string& expectedControlType() const { return _expectedControlType; }
    const std::string& processors() const { return _processorsText; }
    const std::string& interactions() const { return _interactions; }
    // A control that is already actuated when the map is enabled is reported at once, from within
    // Enable(). Without it, such a control is ignored until its value changes.
    bool initialStateCheck() const { return _initialStateCheck; }
    // Values are vectors for "Vector2", "Stick" and "Dpad" actions, scalars (x) otherwise.
    bool isVectorValued() const { return _vectorValued; }

    InputActionMap& actionMap() const { return *_map; }
    bool enabled() const;
    Phase phase() const { return _phase; }
    bool IsInProgress() const { return _phase == Phase::Started || _phase == Phase::Performed; }

    // The value last reported (zero at rest and while disabled).
    // ReadValue<Vector2>(), ReadValue<float>() or ReadValue<bool>(), as for a callback context.
    template <typename T>
    T ReadValue() const;
    Vector2 ReadValueVector2() const { return _value; }
    float ReadValueFloat() const { return _vectorValued ? _value.Magnitude() : _value.x; }

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;

    struct ActiveBinding {
        InputControl control;
        std::optional<InputComposite> composite;
        std::vector<InputProcessor> processors;
        Vector2 value;     // this update, after the binding's processors
        Vector2 previous;  // the previous update
        Vector2 baseline;  // when the map was enabled
        bool ignoredUntilChange = false;
    };

    static void SampleBinding(ActiveBinding& binding, const InputDevices& devices);
    Vector2 ReadBinding(ActiveBinding& binding, const InputDevices& devices) const;
    void OnMapEnabled(const InputDevices& devices);
    void OnMapDisabled();
    void Evaluate(const InputDevices& devices);
    void EvaluateValue();
    void EvaluateButton();
    void EvaluatePassThrough();
    // Returns false when the callback disabled the map, so the caller stops.
    bool Notify(InputActionCallbacks& callbacks, Phase phase);

    InputActionMap* _map = nullptr;
    std::string _name;
    std::string _id;
    Type _type = Type::Value;
    std::string _expectedControlType;
    std::string _processorsText;
    std::string _interactions;
    bool _initialStateCheck = true;
    bool _vectorValued = false;
    std::vector<InputProcessor> _processors;
    std::vector<ActiveBinding> _bindings;

    Phase _phase = Phase::Disabled;
    Vector2 _value;
    size_t _driver = SIZE_MAX;  // the binding that last drove a Value action
};

template <>
inline Vector2 InputAction::ReadValue<Vector2>() const {
    return ReadValueVector2();
}
template <>
inline float InputAction::ReadValue<float>() const {
    return ReadValueFloat();
}
template <>
inline bool InputAction::ReadValue<bool>() const {
    return ReadValueFloat() >= 0.5f;
}

// A named set of actions and their bindings, enabled and disabled together.
class InputActionMap {
public:
    explicit InputActionMap(InputActionBuildKey) {}
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    InputActionAsset& asset() const { return *_asset; }
    const std::vector<InputAction*>& actions() const { return _actionList; }
    const std::vector<InputBinding>& bindings() const { return _bindings; }

    // By name (ignoring case) or id. With `required`, a missing action is logged as an error;
    // either way the answer is then nullptr.
    InputAction* FindAction(std::string_view nameOrId, bool required = false) const;

    // Enabling an enabled map, or disabling a disabled one, changes nothing. Enabling reports
    // controls already held at once (actions with the initial state check); disabling cancels
    // every action in progress (canceled with a zero value).
    void Enable();
    void Disable();
    bool enabled() const { return _enabled; }

private:
    friend class InputActionAsset;
    friend class InputSystem;

    InputActionAsset* _asset = nullptr;
    std::string _name;
    std::string _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
    std::vector<InputAction*> _actionList;
    std::vector<InputBinding> _bindings;
    bool _enabled = false;
    uint32_t _enableCount = 0;  // tells a nested Enable from the outer one
};

// A collection of action maps built from an action-map text:
//   {"name": "...", "maps": [{"name", "id", "actions": [{"name", "type", "id",
//     "expectedControlType", "processors", "interactions", "initialStateCheck"}],
//     "bindings": [{"name", "id", "path", "interactions", "processors", "groups", "action",
//     "isComposite", "isPartOfComposite"}]}], "controlSchemes": []}
// Composite parts follow their composite row. A binding whose path names no control, or whose
// action is not in its map, is logged as a warning and left out.
class InputActionAsset {
public:
    using const_iterator = std::vector<InputAction*>::const_iterator;

    explicit InputActionAsset(InputActionBuildKey) {}
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    // nullptr, with the reason logged as an error, when the text is not a valid action map.
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view text);

    const std::string& name() const { return _name; }
    const std::vector<InputActionMap*>& actionMaps() const { return _mapList; }

    // By name (ignoring case) or id. With `required`, a missing map is logged as an error; either
    // way the answer is then nullptr.
    InputActionMap* FindActionMap(std::string_view nameOrId, bool required = false) const;
    // "Map/Action", or an action name or id looked up in every map in order.
    InputAction* FindAction(std::string_view path, bool required = false) const;

    void Enable();
    void Disable();

    // Every action of every map, map by map.
    const_iterator begin() const { return _allActions.begin(); }
    const_iterator end() const { return _allActions.end(); }

private:
    void AddMap(std::unique_ptr<InputActionMap> map);

    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<InputActionMap*> _mapList;
    std::vector<InputAction*> _allActions;
};

}  // namespace engine
