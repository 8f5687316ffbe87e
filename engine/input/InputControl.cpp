/*
 * Turns a control path into a source, an index and a part, then reads that control from the device
 * state. FromPath does the text work once, so the read methods just switch on the stored values.
 * Keys and buttons also carry state between frames: Sample compares the device's press count with
 * the one remembered and sets the tap flag, which ReadFloat then treats like a held key. Sticks
 * and triggers keep no such state.
 */
#include "engine/input/InputControl.h"

#include <algorithm>

#include "engine/input/InputSyntax.h"

namespace engine {

// Failed matches return the default control, whose source is None, so _source must not be set
// until the path has fully matched.
InputControl InputControl::FromPath(std::string_view path) {
    InputControl control;
    if (path.size() < 3 || path.front() != '<') return control;
    size_t close = path.find(">/");
    if (close == std::string_view::npos) return control;
    // For "<Gamepad>/dpad/up" the '>' is at 8, so the device is the 7 characters from 1 and the
    // rest, from 10, is "dpad/up".
    std::string_view device = path.substr(1, close - 1);
    std::string_view rest = path.substr(close + 2);

    if (InputNameEquals(device, "Keyboard")) {
        Key key = KeyFromName(rest);
        if (key == Key::None || rest.find('/') != std::string_view::npos) return control;
        control._source = Source::Key;
        control._index = static_cast<uint8_t>(key);
        return control;
    }
    if (!InputNameEquals(device, "Gamepad")) return control;

    std::string_view name = rest;
    std::string_view part;
    // Cuts at the first slash. In "leftStick/up/x" the part is "up/x", which matches nothing
    // below.
    if (size_t slash = rest.find('/'); slash != std::string_view::npos) {
        name = rest.substr(0, slash);
        part = rest.substr(slash + 1);
    }

    Source vectorSource = Source::None;
    if (InputNameEquals(name, "leftStick")) vectorSource = Source::LeftStick;
    if (InputNameEquals(name, "rightStick")) vectorSource = Source::RightStick;
    if (InputNameEquals(name, "dpad")) vectorSource = Source::Dpad;
    if (vectorSource != Source::None) {
        struct PartName {
            std::string_view name;
            Part part;
        };
        static constexpr PartName kParts[] = {{"x", Part::X},       {"y", Part::Y},
                                              {"up", Part::Up},     {"down", Part::Down},
                                              {"left", Part::Left}, {"right", Part::Right}};
        // A trailing slash, as in "leftStick/", also lands here and means the whole stick.
        if (part.empty()) {
            control._source = vectorSource;
            return control;
        }
        for (const PartName& candidate : kParts) {
            if (InputNameEquals(candidate.name, part)) {
                control._source = vectorSource;
                control._part = candidate.part;
                return control;
            }
        }
        return control;
    }
    // Triggers and buttons have no parts, so "leftTrigger/x" stays invalid.
    if (!part.empty()) return control;
    if (InputNameEquals(name, "leftTrigger")) {
        control._source = Source::LeftTrigger;
        return control;
    }
    if (InputNameEquals(name, "rightTrigger")) {
        control._source = Source::RightTrigger;
        return control;
    }
    // D-pad buttons are reached through the "dpad" vector above, so only the others are listed.
    for (size_t i = 0; i < static_cast<size_t>(GamepadButton::DpadUp); ++i) {
        // The loop stops before DpadUp, so a button placed at or after it in GamepadButton cannot
        // be reached by its own name.
        if (InputNameEquals(GamepadButtonName(static_cast<GamepadButton>(i)), name)) {
            control._source = Source::Button;
            control._index = static_cast<uint8_t>(i);
            return control;
        }
    }
    return control;
}

bool InputControl::isVector() const {
    return (_source == Source::LeftStick || _source == Source::RightStick || _source == Source::Dpad) &&
           _part == Part::Whole;
}

// Gives the full vector whatever _part says; ReadFloat picks the part out afterwards.
Vector2 InputControl::ReadStick(const InputDevices& devices) const {
    switch (_source) {
        case Source::LeftStick:
            return devices.gamepad.leftStick;
        case Source::RightStick:
            return devices.gamepad.rightStick;
        case Source::Dpad:
            return devices.gamepad.Dpad();
        default:
            return Vector2::Zero();
    }
}

// Sources without a press counter give a constant 0, so Sample never marks them as tapped.
uint32_t InputControl::Presses(const InputDevices& devices) const {
    if (_source == Source::Key) return devices.keyboard.PressCount(static_cast<Key>(_index));
    if (_source == Source::Button) return devices.gamepad.PressCount(static_cast<GamepadButton>(_index));
    return 0;
}

void InputControl::Sample(const InputDevices& devices) {
    const uint32_t presses = Presses(devices);
    // Testing for a difference, not for a larger count, keeps working when the counter wraps
    // around. With 3 seen and 5 counted this is one tap, and the next sample at 5 clears it. Since
    // _pressesSeen starts at 0, a first sample without SkipPresses also reports older presses.
    _tapped = presses != _pressesSeen;
    _pressesSeen = presses;
}

void InputControl::SkipPresses(const InputDevices& devices) {
    // Only the tap is forgotten: a key that is still down keeps reading 1 through IsDown.
    _pressesSeen = Presses(devices);
    _tapped = false;
}

Vector2 InputControl::ReadVector(const InputDevices& devices) const {
    if (isVector()) return ReadStick(devices);
    return {ReadFloat(devices), 0.0f};
}

float InputControl::ReadFloat(const InputDevices& devices) const {
    switch (_source) {
        case Source::None:
            return 0.0f;
        case Source::Key:
            // The tap flag or the held state is enough, so a key released before this frame's read
            // still gives 1 after its tap was sampled.
            return _tapped || devices.keyboard.IsDown(static_cast<Key>(_index)) ? 1.0f : 0.0f;
        case Source::Button:
            return _tapped || devices.gamepad.IsDown(static_cast<GamepadButton>(_index)) ? 1.0f : 0.0f;
        case Source::LeftTrigger:
            return devices.gamepad.leftTrigger;
        case Source::RightTrigger:
            return devices.gamepad.rightTrigger;
        case Source::LeftStick:
        case Source::RightStick:
        case Source::Dpad:
            break;
    }
    // Stick and d-pad sources leave the switch above and are reduced to one number by their part.
    Vector2 stick = ReadStick(devices);
    switch (_part) {
        case Part::Whole:
            return stick.Magnitude();
        case Part::X:
            return stick.x;
        case Part::Y:
            return stick.y;
        case Part::Up:
            return std::max(stick.y, 0.0f);
        case Part::Down:
            return std::max(-stick.y, 0.0f);
        case Part::Left:
            // With x at -0.7 this gives 0.7; with x at 0.4 it gives 0, so the opposite direction
            // never reads as negative.
            return std::max(-stick.x, 0.0f);
        case Part::Right:
            return std::max(stick.x, 0.0f);
    }
    return 0.0f;
}

}  // namespace engine
