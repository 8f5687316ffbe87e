#pragma once

#include <cstdint>
#include <string_view>

#include "engine/input/Devices.h"
#include "engine/math/Vector2.h"

namespace engine {

// One device control a binding reads, resolved once from its path so that reading it each frame
// is a table lookup. Paths name a device and a control:
//   "<Keyboard>/w", "<Keyboard>/space", "<Keyboard>/leftShift", "<Keyboard>/upArrow"
//   "<Gamepad>/leftStick" (a vector), "<Gamepad>/leftStick/up|down|left|right|x|y",
//   "<Gamepad>/rightStick...", "<Gamepad>/dpad..." (same parts), "<Gamepad>/leftTrigger",
//   "<Gamepad>/rightTrigger", "<Gamepad>/buttonSouth|buttonEast|buttonWest|buttonNorth",
//   "<Gamepad>/leftShoulder", "<Gamepad>/start", "<Gamepad>/select", "<Gamepad>/leftStickPress"...
// Device and control names are matched ignoring case.
class InputControl {
public:
    InputControl() = default;

    // An invalid control (valid() false, reads zero) when the path names no control.
    static InputControl FromPath(std::string_view path);

    bool valid() const { return _source != Source::None; }
    // A whole stick or d-pad; everything else (keys, buttons, triggers, stick parts) is a scalar.
    bool isVector() const;

    // Takes in the key and button presses made since the previous sample. A key or button pressed
    // since then reads as pressed until the next sample, even if it is up again already, so a tap
    // whose down and up both fall between two frames still counts for one frame. The reader that
    // owns this control samples it once per evaluation, before reading it.
    void Sample(const InputDevices& devices);
    // Forgets presses made so far: the next sample hears only newer ones (a reader starting up).
    void SkipPresses(const InputDevices& devices);

    // Scalars read as (value, 0).
    Vector2 ReadVector(const InputDevices& devices) const;
    // Vectors read as their length. Stick parts: up = max(y, 0), down = max(-y, 0),
    // left = max(-x, 0), right = max(x, 0); x and y are signed.
    float ReadFloat(const InputDevices& devices) const;

private:
    enum class Source : uint8_t { None, Key, Button, LeftStick, RightStick, Dpad, LeftTrigger, RightTrigger };
    enum class Part : uint8_t { Whole, X, Y, Up, Down, Left, Right };

    Vector2 ReadStick(const InputDevices& devices) const;
    uint32_t Presses(const InputDevices& devices) const;

    Source _source = Source::None;
    Part _part = Part::Whole;
    uint8_t _index = 0;         // Key or GamepadButton
    bool _tapped = false;       // pressed since the sample before the last one
    uint32_t _pressesSeen = 0;  // keys and buttons: the press count at the last sample
};

}  // namespace engine
