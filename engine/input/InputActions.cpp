/*
 * Turns the text of an action map into maps, actions and bindings, and turns device state into
 * started, performed and canceled callbacks. FromJson checks the text's shape, builds each map in
 * full and only then registers it with the InputSystem. Enabling a map prepares its actions; after
 * that each Evaluate samples and reads the bindings, applies their processors, then lets the
 * action's type decide what to report. Callbacks run in the middle of this work and may switch the
 * map off or on again, so the code checks the map's enabled flag, the action's phase and the map's
 * enable count after calling out.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/input/InputSyntax.h"
#include "engine/log/Log.h"

namespace engine {

namespace {

constexpr float kButtonPressPoint = 0.5f;
// 0.5 * 0.75 = 0.375. The gap between the two points stops a trigger that hovers around the press
// point from firing repeatedly: 0.52, 0.48, 0.52 is one press, not two.
constexpr float kButtonReleasePoint = kButtonPressPoint * 0.75f;

// Any other control type, including an empty one, makes the action a scalar whose value sits in x.
bool ExpectsVector(std::string_view controlType) {
    return InputNameEquals(controlType, "Vector2") || InputNameEquals(controlType, "Stick") ||
           InputNameEquals(controlType, "Dpad");
}

}  // namespace

// ---- InputActionCallbackContext -------------------------------------------------------------

float InputActionCallbackContext::ReadValueFloat() const {
    // A vector of (0.6, 0.8) reads as 1.0 and loses its direction, while a scalar keeps its sign,
    // so -1 stays -1.
    return _action->isVectorValued() ? _value.Magnitude() : _value.x;
}

// ---- InputAction ----------------------------------------------------------------------------

bool InputAction::enabled() const { return _map->enabled(); }

// Kept apart from reading: Evaluate samples each binding once before it reads it, while
// OnMapEnabled reads without sampling.
void InputAction::SampleBinding(ActiveBinding& binding, const InputDevices& devices) {
    if (binding.composite)
        binding.composite->Sample(devices);
    else
        binding.control.Sample(devices);
}

// Gives the binding's value after its own processors but before the action's. For a scalar action
// y is zero, unless a processor of the binding changes it.
Vector2 InputAction::ReadBinding(ActiveBinding& binding, const InputDevices& devices) const {
    Vector2 raw;
    if (binding.composite) {
        raw = binding.composite->Read(devices);
        // A 2D composite on a scalar action is reduced to its length first, so the processors see
        // (1.0, 0) for a raw (0.6, 0.8).
        if (!_vectorValued && binding.composite->kind() == InputComposite::Kind::Vector2D)
            raw = {raw.Magnitude(), 0.0f};
    } else if (_vectorValued) {
        raw = binding.control.ReadVector(devices);
    } else {
        raw = {binding.control.ReadFloat(devices), 0.0f};
    }
    return InputProcessor::ApplyAll(binding.processors, raw);
}

// Puts the action in its waiting state and records where every control stands, without calling
// anyone. Reporting controls that are already held is left to the Evaluate call in
// InputActionMap::Enable.
void InputAction::OnMapEnabled(const InputDevices& devices) {
    _phase = Phase::Waiting;
    _value = Vector2::Zero();
    _driver = SIZE_MAX;
    for (ActiveBinding& binding : _bindings) {
        // Presses from before the map was on are no taps of this action.
        if (binding.composite)
            binding.composite->SkipPresses(devices);
        else
            binding.control.SkipPresses(devices);
        Vector2 current = ReadBinding(binding, devices);
        binding.baseline = current;
        binding.value = Vector2::Zero();
        // With the initial state check, an actuated control reads as a change from rest (the map
        // reports it as soon as it is enabled); without it, the control is ignored until it moves.
        binding.previous = _initialStateCheck ? Vector2::Zero() : current;
        binding.ignoredUntilChange = !_initialStateCheck && current != Vector2::Zero();
    }
}

// The map has already cleared its enabled flag when it calls this. Only a started or performed
// action gets a canceled callback; one that is waiting or has just been canceled goes quietly to
// Disabled.
void InputAction::OnMapDisabled() {
    if (IsInProgress()) {
        _value = Vector2::Zero();
        Notify(canceled, Phase::Canceled);
    }
    // A canceled callback may have enabled the map again; then the action is live once more.
    if (!_map->enabled()) {
        _phase = Phase::Disabled;
        _value = Vector2::Zero();
    }
}

// The phase is set before the callbacks run, so one that disables the map finds the action in
// progress and OnMapDisabled cancels it. The context holds its own copy of the value, which such a
// nested change leaves alone. The enabled flag alone is not enough for the answer: after an off
// and on again the map is enabled, but the action has usually gone back to Waiting, and the phase
// comparison notices that.
bool InputAction::Notify(InputActionCallbacks& callbacks, Phase phase) {
    _phase = phase;
    callbacks.Invoke(CallbackContext(*this, phase, _value));
    return _map->enabled() && _phase == phase;
}

void InputAction::Evaluate(const InputDevices& devices) {
    // A callback of another action may have disabled the map earlier in the same update.
    if (_phase == Phase::Disabled) return;
    for (ActiveBinding& binding : _bindings) {
        SampleBinding(binding, devices);
        Vector2 current = ReadBinding(binding, devices);
        // The comparison is exact and the release is final. A stick held at (0.8, 0) when the map
        // came on reads as zero until it moves; at (0.7, 0) it counts with its full value, not
        // with the difference from the baseline.
        if (binding.ignoredUntilChange) {
            if (current != binding.baseline)
                binding.ignoredUntilChange = false;
            else
                current = Vector2::Zero();
        }
        binding.value = current;
    }
    switch (_type) {
        case Type::Value:
            EvaluateValue();
            break;
        case Type::Button:
            EvaluateButton();
            break;
        case Type::PassThrough:
            EvaluatePassThrough();
            break;
    }
    // Must come after the switch, because the pass-through case finds its changes by comparing
    // value with previous.
    for (ActiveBinding& binding : _bindings) binding.previous = binding.value;
}

// Runs the Waiting, Started, Performed, Canceled cycle from the strongest binding. Bindings
// compete on their own values; the action's processors touch only the winner.
void InputAction::EvaluateValue() {
    // The most actuated binding drives the value; on a tie the current driver keeps it, so two
    // equally held controls do not take turns.
    size_t driver = SIZE_MAX;
    float strongest = 0.0f;
    for (size_t i = 0; i < _bindings.size(); ++i) {
        float magnitude = _bindings[i].value.Magnitude();
        // With two bindings at 1.0 and _driver 1, index 0 is taken first and index 1 then replaces
        // it as the current driver. With _driver 0, index 1 fails the test and 0 stays. If neither
        // was driving, the lower index wins. A magnitude of zero never qualifies, so driver stays
        // SIZE_MAX when all controls rest.
        if (magnitude > strongest || (magnitude == strongest && magnitude > 0.0f && i == _driver)) {
            strongest = magnitude;
            driver = i;
        }
    }
    _driver = driver;
    const bool actuated = driver != SIZE_MAX;
    // At rest the processors are bypassed, so the value is exactly zero whatever they would make
    // of it.
    const Vector2 value =
        actuated ? InputProcessor::ApplyAll(_processors, _bindings[driver].value) : Vector2::Zero();

    if (_phase == Phase::Waiting) {
        if (!actuated) return;
        _value = value;
        // Started and performed come in the same update with the same value. The second is skipped
        // if a started callback ended or restarted the action.
        if (!Notify(started, Phase::Started)) return;
        Notify(performed, Phase::Performed);
        return;
    }
    if (!actuated) {
        _value = Vector2::Zero();
        // Canceled lasts only while the callbacks run. If one of them disabled or restarted the
        // action, its phase is already right and must not be overwritten with Waiting.
        if (Notify(canceled, Phase::Canceled)) _phase = Phase::Waiting;
        return;
    }
    // Compares processed values, so a control movement that the processors flatten out, or a
    // change of driver at an equal value, causes no callback.
    if (value != _value) {
        _value = value;
        Notify(performed, Phase::Performed);
    }
}

// Magnitudes of 0.3, 0.6, 0.4, 0.3 over four updates give nothing, then started and performed,
// then nothing as 0.4 is above the release point, then canceled. The thresholds test the binding's
// value before the action's processors, so those change what is reported but not when the button
// counts as pressed.
void InputAction::EvaluateButton() {
    size_t driver = SIZE_MAX;
    float strongest = 0.0f;
    for (size_t i = 0; i < _bindings.size(); ++i) {
        float magnitude = _bindings[i].value.Magnitude();
        if (magnitude > strongest) {
            strongest = magnitude;
            driver = i;
        }
    }
    _driver = driver;
    if (_phase == Phase::Waiting) {
        if (strongest < kButtonPressPoint) return;
        _value = InputProcessor::ApplyAll(_processors, _bindings[driver].value);
        if (!Notify(started, Phase::Started)) return;
        Notify(performed, Phase::Performed);
        return;
    }
    if (strongest < kButtonReleasePoint) {
        _value = Vector2::Zero();
        if (Notify(canceled, Phase::Canceled)) _phase = Phase::Waiting;
        return;
    }
    // While pressed, the value follows the control without a callback, for readers that poll the
    // action. The driver index is valid here, since strongest is at least 0.375.
    _value = InputProcessor::ApplyAll(_processors, _bindings[driver].value);
}

// Each changed binding gets its own callback, in binding order, so two changes in one update are
// two performed notifications. A return to rest is also a performed, with whatever the processors
// make of zero.
void InputAction::EvaluatePassThrough() {
    for (ActiveBinding& binding : _bindings) {
        if (binding.value == binding.previous) continue;
        binding.previous = binding.value;
        _value = InputProcessor::ApplyAll(_processors, binding.value);
        if (!Notify(performed, Phase::Performed)) return;
    }
}

// ---- InputActionMap -------------------------------------------------------------------------

InputActionMap::~InputActionMap() {
    // Receivers are not told: the owner of the collection is usually going away with it.
    InputSystem::UnregisterMap(this);
}

// The first match in the order of the text wins. Names ignore case, ids must match exactly.
InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool required) const {
    for (InputAction* action : _actionList)
        if (InputNameEquals(action->name(), nameOrId) || action->id() == nameOrId) return action;
    if (required) Log::Error("Cannot find action '{}' in action map '{}'", nameOrId, _name);
    return nullptr;
}

void InputActionMap::Enable() {
    if (_enabled) return;
    _enabled = true;
    // If this call gets generation 1 and a callback disables and enables the map, the count
    // becomes 2 and the loop below stops, so held controls are not evaluated a second time.
    const uint32_t generation = ++_enableCount;
    const InputDevices& devices = InputDevices::Current();
    // All actions are prepared before any is evaluated, so a callback never meets a sibling that
    // is still in its disabled state.
    for (InputAction* action : _actionList) action->OnMapEnabled(devices);
    // Controls already actuated are reported now, not at the next update, so a reader sees the held
    // value on the very frame the map comes on. A callback may switch the map off, or off and on
    // again (that Enable reported everything itself): then the rest is left alone.
    for (InputAction* action : _actionList) {
        if (!_enabled || _enableCount != generation) break;
        if (action->_initialStateCheck) action->Evaluate(devices);
    }
}

void InputActionMap::Disable() {
    if (!_enabled) return;
    // Cleared before the actions are told, so canceled callbacks see the map as off and a nested
    // Disable returns at once.
    _enabled = false;
    for (InputAction* action : _actionList) {
        // A canceled callback that enabled the map again has restarted every action.
        if (_enabled) break;
        action->OnMapDisabled();
    }
}

// ---- InputActionAsset -----------------------------------------------------------------------

namespace {

using Json = nlohmann::json;

// A missing field and one of another type both read as empty, so a numeric id is treated as no id.
std::string StringField(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool BoolField(const Json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Why the text is not an action map, or "" when its shape is fine.
std::string ShapeProblem(const Json& root) {
    if (!root.is_object()) return "the text is not a JSON object";
    auto maps = root.find("maps");
    if (maps == root.end() || !maps->is_array()) return "\"maps\" is not a list";
    // Absent "actions" or "bindings" lists are fine, but a present one must be a list of objects.
    // Maps and actions need a name; what a binding row contains is judged later, row by row.
    for (const Json& map : *maps) {
        if (!map.is_object() || StringField(map, "name").empty()) return "a map has no name";
        for (const char* list : {"actions", "bindings"}) {
            auto it = map.find(list);
            if (it == map.end()) continue;
            if (!it->is_array())
                return fmt::format("\"{}\" of map '{}' is not a list", list, StringField(map, "name"));
            for (const Json& entry : *it)
                if (!entry.is_object())
                    return fmt::format("an entry of \"{}\" in map '{}' is not an object", list,
                                       StringField(map, "name"));
        }
        for (const Json& action : map.value("actions", Json::array()))
            if (StringField(action, "name").empty())
                return fmt::format("an action of map '{}' has no name", StringField(map, "name"));
    }
    return {};
}

// A missing type means Value without a warning. An unknown one is logged and also becomes Value,
// so one bad word does not reject the whole text.
InputActionType ParseType(const std::string& text, const std::string& actionName) {
    if (text.empty() || InputNameEquals(text, "Value")) return InputActionType::Value;
    if (InputNameEquals(text, "Button")) return InputActionType::Button;
    if (InputNameEquals(text, "PassThrough")) return InputActionType::PassThrough;
    Log::Warning("Input action '{}' has an unknown type '{}'; it is a Value action", actionName, text);
    return InputActionType::Value;
}

void WarnInteractions(const std::string& interactions, std::string_view owner) {
    if (!interactions.empty())
        Log::Warning("Input interactions '{}' on {} are not supported; the default behaviour applies",
                     interactions, owner);
}

}  // namespace

InputActionAsset::~InputActionAsset() = default;

// The map must be complete by now: its actions are copied into the flat list here, and any added
// later would be missing from iteration over the asset.
void InputActionAsset::AddMap(std::unique_ptr<InputActionMap> map) {
    map->_asset = this;
    for (InputAction* action : map->_actionList) _allActions.push_back(action);
    _mapList.push_back(map.get());
    InputSystem::RegisterMap(map.get());
    // Last, because the move empties the local pointer. The raw pointers handed out above stay
    // valid, as the map object itself does not move.
    _maps.push_back(std::move(map));
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text) {
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        Log::Error("Input action map text is not valid JSON");
        return nullptr;
    }
    // The loops below rely on this check: they index "maps" and call value() on each map, which
    // throws on anything but an object.
    if (std::string problem = ShapeProblem(root); !problem.empty()) {
        Log::Error("Input action map text is not an action map: {}", problem);
        return nullptr;
    }

    auto asset = std::make_unique<InputActionAsset>(InputActionBuildKey{});
    asset->_name = StringField(root, "name");

    for (const Json& mapJson : root["maps"]) {
        auto map = std::make_unique<InputActionMap>(InputActionBuildKey{});
        map->_name = StringField(mapJson, "name");
        map->_id = StringField(mapJson, "id");

        for (const Json& actionJson : mapJson.value("actions", Json::array())) {
            auto action = std::make_unique<InputAction>(InputActionBuildKey{});
            // A plain back pointer is enough, since the map owns the action and stays at the same
            // heap address when its unique_ptr moves into the asset.
            action->_map = map.get();
            action->_name = StringField(actionJson, "name");
            action->_id = StringField(actionJson, "id");
            action->_type = ParseType(StringField(actionJson, "type"), action->_name);
            action->_expectedControlType = StringField(actionJson, "expectedControlType");
            action->_vectorValued = ExpectsVector(action->_expectedControlType);
            action->_processorsText = StringField(actionJson, "processors");
            action->_processors = InputProcessor::ParseList(action->_processorsText);
            action->_interactions = StringField(actionJson, "interactions");
            WarnInteractions(action->_interactions, fmt::format("action '{}'", action->_name));
            // Value actions look at the controls' state when enabled unless told otherwise.
            action->_initialStateCheck =
                BoolField(actionJson, "initialStateCheck", action->_type == InputActionType::Value);
            map->_actionList.push_back(action.get());
            map->_actions.push_back(std::move(action));
        }

        // The composite that part rows attach to; nullptr after a composite that was left out.
        InputAction::ActiveBinding* openComposite = nullptr;
        // Together with openComposite this tells two cases apart. A part with no composite row
        // before it is warned about; a part whose composite was dropped is skipped silently,
        // because the composite's own warning covers it.
        bool inComposite = false;
        for (const Json& bindingJson : mapJson.value("bindings", Json::array())) {
            InputBinding binding;
            binding.name = StringField(bindingJson, "name");
            binding.id = StringField(bindingJson, "id");
            binding.path = StringField(bindingJson, "path");
            binding.interactions = StringField(bindingJson, "interactions");
            binding.processors = StringField(bindingJson, "processors");
            binding.groups = StringField(bindingJson, "groups");
            binding.action = StringField(bindingJson, "action");
            binding.isComposite = BoolField(bindingJson, "isComposite", false);
            binding.isPartOfComposite = BoolField(bindingJson, "isPartOfComposite", false);
            // Stored before any check, so bindings() lists every row of the text, including those
            // left out of evaluation below.
            map->_bindings.push_back(binding);
            WarnInteractions(binding.interactions, fmt::format("binding '{}'", binding.path));

            if (binding.isPartOfComposite) {
                if (!inComposite) {
                    Log::Warning("Input binding '{}' is part of a composite but follows none; it is left out",
                                 binding.path);
                    continue;
                }
                if (!openComposite) continue;  // its composite was left out, with a warning
                InputControl control = InputControl::FromPath(binding.path);
                if (!control.valid()) {
                    Log::Warning("Input binding path '{}' matches no control; it is left out", binding.path);
                    continue;
                }
                // The part's processors go with the part, while those on the composite's own row
                // act on the combined result in ReadBinding.
                if (!openComposite->composite->AddPart(binding.name, control,
                                                       InputProcessor::ParseList(binding.processors)))
                    Log::Warning("Input composite part '{}' is not known; binding '{}' is left out",
                                 binding.name, binding.path);
                continue;
            }

            inComposite = binding.isComposite;
            // Cleared before any of the exits below, so parts after a dropped composite cannot
            // attach to an earlier one.
            openComposite = nullptr;
            std::string_view actionName = binding.action;
            // In map "Player", an action written as "Player/Move" is looked up as "Move".
            if (size_t slash = actionName.find('/'); slash != std::string_view::npos) {
                if (!InputNameEquals(actionName.substr(0, slash), map->_name))
                    actionName = {};
                else
                    actionName = actionName.substr(slash + 1);
            }
            InputAction* action = nullptr;
            for (InputAction* candidate : map->_actionList)
                if (InputNameEquals(candidate->_name, actionName) || candidate->_id == actionName)
                    action = candidate;
            if (!action) {
                Log::Warning(
                    "Input binding '{}' is for action '{}', which map '{}' does not have; it is left out",
                    binding.path, binding.action, map->_name);
                continue;
            }

            InputAction::ActiveBinding active;
            active.processors = InputProcessor::ParseList(binding.processors);
            if (binding.isComposite) {
                active.composite = InputComposite::FromPath(binding.path);
                if (!active.composite) {
                    Log::Warning("Input composite '{}' is not known; it is left out with its parts",
                                 binding.path);
                    continue;
                }
            } else {
                active.control = InputControl::FromPath(binding.path);
                if (!active.control.valid()) {
                    Log::Warning("Input binding path '{}' matches no control; it is left out", binding.path);
                    continue;
                }
            }
            action->_bindings.push_back(std::move(active));
            // Taken only after the binding is in the vector. A later push_back could move the
            // element, but every row that reaches one has first reset this pointer.
            if (binding.isComposite) openComposite = &action->_bindings.back();
        }
        // Registered only once all its actions and bindings exist. The map is still disabled, so
        // nothing is reported until someone enables it.
        asset->AddMap(std::move(map));
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool required) const {
    for (InputActionMap* map : _mapList)
        if (InputNameEquals(map->name(), nameOrId) || map->id() == nameOrId) return map;
    if (required) Log::Error("Cannot find action map '{}' in actions '{}'", nameOrId, _name);
    return nullptr;
}

// Splits at the first slash. The inner lookups are not marked required, so a miss logs one error
// with the whole path rather than one per map tried.
InputAction* InputActionAsset::FindAction(std::string_view path, bool required) const {
    if (size_t slash = path.find('/'); slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(path.substr(0, slash)))
            if (InputAction* action = map->FindAction(path.substr(slash + 1))) return action;
    } else {
        for (InputActionMap* map : _mapList)
            if (InputAction* action = map->FindAction(path)) return action;
    }
    if (required) Log::Error("Cannot find action '{}' in actions '{}'", path, _name);
    return nullptr;
}

// Maps that are already enabled return early and keep their actions' progress.
void InputActionAsset::Enable() {
    for (InputActionMap* map : _mapList) map->Enable();
}

void InputActionAsset::Disable() {
    for (InputActionMap* map : _mapList) map->Disable();
}

}  // namespace engine
