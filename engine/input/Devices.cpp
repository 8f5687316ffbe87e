/*
 * Turns keys and gamepad buttons into names and key names back into keys, and holds the current
 * state of one keyboard and one gamepad. Setters store what is reported to them, and a change from
 * up to down is also passed to a press counter, so a press can be noticed apart from the held
 * state. Queries read only the held state. Key and button values serve directly as array indexes,
 * so they are checked against the array size before use.
 */
#include "engine/input/Devices.h"

#include <algorithm>

#include "engine/input/InputSyntax.h"

namespace engine {

namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::Count);

// Indexed by Key.
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "enter", "escape", "tab", "backspace", "delete",
    "leftShift", "rightShift", "leftCtrl", "rightCtrl", "leftAlt", "rightAlt",
    "upArrow", "downArrow", "leftArrow", "rightArrow",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
// clang-format on

struct KeyAlias {
    // Must differ from the names in kKeyNames, which KeyFromName searches first.
    std::string_view name;
    Key key;
};

// Names without a side, such as "shift" or "alt", mean the left key only.
constexpr KeyAlias kKeyAliases[] = {
    {"shift", Key::LeftShift},
    {"ctrl", Key::LeftCtrl},
    {"control", Key::LeftCtrl},
    {"leftControl", Key::LeftCtrl},
    {"rightControl", Key::RightCtrl},
    {"alt", Key::LeftAlt},
    {"return", Key::Enter},
    {"esc", Key::Escape},
    {"up", Key::UpArrow},
    {"down", Key::DownArrow},
    {"left", Key::LeftArrow},
    {"right", Key::RightArrow},
    {"digit0", Key::Digit0},
    {"digit1", Key::Digit1},
    {"digit2", Key::Digit2},
    {"digit3", Key::Digit3},
    {"digit4", Key::Digit4},
    {"digit5", Key::Digit5},
    {"digit6", Key::Digit6},
    {"digit7", Key::Digit7},
    {"digit8", Key::Digit8},
    {"digit9", Key::Digit9},
};

// Indexed by GamepadButton, so the order must follow the enum. A missing last entry would still
// compile and leave an empty name.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "buttonSouth",   "buttonEast", "buttonWest", "buttonNorth",    "leftShoulder",
    "rightShoulder", "start",      "select",     "leftStickPress", "rightStickPress",
    "dpad/up",       "dpad/down",  "dpad/left",  "dpad/right",
};

float ClampAxis(float value) { return std::clamp(value, -1.0f, 1.0f); }

}  // namespace

// Gives an empty view for a value outside the table.
std::string_view KeyName(Key key) {
    size_t index = static_cast<size_t>(key);
    return index < kKeyCount ? kKeyNames[index] : std::string_view{};
}

Key KeyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    // Starts at 1 because entry 0 is the empty name.
    for (size_t i = 1; i < kKeyCount; ++i)
        if (InputNameEquals(kKeyNames[i], name)) return static_cast<Key>(i);
    for (const KeyAlias& alias : kKeyAliases)
        if (InputNameEquals(alias.name, name)) return alias.key;
    return Key::None;
}

void Keyboard::SetKey(Key key, bool down) {
    size_t index = static_cast<size_t>(key);
    if (key == Key::None || index >= kKeyCount) return;
    // Compares with the old state before it is overwritten, so a repeated "down" counts once:
    // down, down, up, down makes two presses.
    if (down && !_down[index]) _counts.CountPress(index);
    _down[index] = down;
}

bool Keyboard::IsDown(Key key) const {
    size_t index = static_cast<size_t>(key);
    return index < kKeyCount && _down[index];
}

bool Keyboard::AnyKeyDown() const { return std::find(_down.begin(), _down.end(), true) != _down.end(); }

std::string_view GamepadButtonName(GamepadButton button) {
    size_t index = static_cast<size_t>(button);
    return index < kButtonNames.size() ? kButtonNames[index] : std::string_view{};
}

void Gamepad::SetConnected(bool connected) {
    _connected = connected;
    if (!connected) ResetControls();
}

// Each axis is limited on its own, not the vector's length: (1.5, -0.2) becomes (1, -0.2), and (1,
// 1) stays as it is.
void Gamepad::SetLeftStick(Vector2 value) { leftStick = {ClampAxis(value.x), ClampAxis(value.y)}; }

void Gamepad::SetRightStick(Vector2 value) { rightStick = {ClampAxis(value.x), ClampAxis(value.y)}; }

void Gamepad::SetButton(GamepadButton button, bool down) {
    size_t index = static_cast<size_t>(button);
    if (index >= _down.size()) return;
    if (down && !_down[index]) _counts.CountPress(index);
    _down[index] = down;
}

bool Gamepad::IsDown(GamepadButton button) const {
    size_t index = static_cast<size_t>(button);
    return index < _down.size() && _down[index];
}

// Opposite directions cancel out: left and right together give x = 0. Up is positive y, so right
// with up gives (1, 1), not scaled to unit length.
Vector2 Gamepad::Dpad() const {
    auto value = [this](GamepadButton b) { return IsDown(b) ? 1.0f : 0.0f; };
    return {value(GamepadButton::DpadRight) - value(GamepadButton::DpadLeft),
            value(GamepadButton::DpadUp) - value(GamepadButton::DpadDown)};
}

// Leaves the press counts alone. A button reported down again after this counts as a new press.
void Gamepad::ResetControls() {
    leftStick = Vector2::Zero();
    rightStick = Vector2::Zero();
    leftTrigger = 0.0f;
    rightTrigger = 0.0f;
    _down.fill(false);
}

// Created on the first call and shared by all callers.
InputDevices& InputDevices::Current() {
    static InputDevices devices;
    return devices;
}

// Disconnecting also clears the gamepad's sticks, triggers and buttons. It stays disconnected
// until SetConnected(true).
void InputDevices::Reset() {
    keyboard.ReleaseAll();
    gamepad.SetConnected(false);
}

}  // namespace engine
