#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/math/Vector2.h"

namespace engine {

// Keyboard keys the game and its tools know. Values are dense so a key indexes a table.
// clang-format off
enum class Key : uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count,
};
// clang-format on

// The control name of a key as written in binding paths ("<Keyboard>/w"): "w", "1", "space",
// "enter", "leftShift", "upArrow", "f11". Key::None and out-of-range values give "".
std::string_view KeyName(Key key);

// The key with this name, ignoring case. Accepts every KeyName and the usual short forms:
// "shift" (left shift), "ctrl", "alt", "return", "esc", "up"/"down"/"left"/"right" (arrows),
// "digit1". Unknown names give Key::None.
Key KeyFromName(std::string_view name);

// Presses of a set of keys or buttons: how many times each went down, and how many of those a
// shortcut has already answered. Counting, rather than sampling the held state, is what lets a
// reader hear a tap whose down and up both fell between two of its frames.
template <size_t N>
class PressCounts {
public:
    void CountPress(size_t index) { ++_presses[index]; }
    uint32_t presses(size_t index) const { return index < N ? _presses[index] : 0; }
    // Presses up to now are answered: no other shortcut answers them again.
    void Answer(size_t index) {
        if (index < N) _answered[index] = _presses[index];
    }
    uint32_t answered(size_t index) const { return index < N ? _answered[index] : 0; }

private:
    std::array<uint32_t, N> _presses{};
    std::array<uint32_t, N> _answered{};
};

// Key state as the device backend last reported it. Backends write it from their events; the
// action system reads it once per frame.
class Keyboard {
public:
    void SetKey(Key key, bool down);
    // Held now. A tap between two frames is never "down" here: readers that must hear it count
    // presses (the action system does, per binding).
    bool IsDown(Key key) const;
    bool AnyKeyDown() const;
    // How many times the key has gone down since the start. A reader that keeps the last count it saw
    // hears a tap even when the key went down and up again between two of its frames.
    uint32_t PressCount(Key key) const { return _counts.presses(static_cast<size_t>(key)); }
    // The presses some shortcut has answered (see AnswerPresses); a press past this count is open.
    uint32_t AnsweredPresses(Key key) const { return _counts.answered(static_cast<size_t>(key)); }
    // Marks every press of the key so far as answered, so that one press fires one shortcut.
    void AnswerPresses(Key key) { _counts.Answer(static_cast<size_t>(key)); }
    // Every key up (focus lost, tests).
    void ReleaseAll() { _down.fill(false); }

private:
    std::array<bool, static_cast<size_t>(Key::Count)> _down{};
    PressCounts<static_cast<size_t>(Key::Count)> _counts;
};

// clang-format off
enum class GamepadButton : uint8_t {
    South, East, West, North,
    LeftShoulder, RightShoulder,
    Start, Select,
    LeftStickPress, RightStickPress,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count,
};
// clang-format on

// Control name in binding paths ("<Gamepad>/buttonSouth", "<Gamepad>/dpad/up" for the d-pad).
std::string_view GamepadButtonName(GamepadButton button);

// One game controller. The device backend writes a physical controller into it; the on-screen
// stick writes `leftStick` directly. Sticks are in [-1, 1] per axis with y up positive; triggers
// are in [0, 1].
class Gamepad {
public:
    Vector2 leftStick;
    Vector2 rightStick;
    float leftTrigger = 0.0f;
    float rightTrigger = 0.0f;

    bool connected() const { return _connected; }
    // A controller going away leaves nothing held: every control returns to rest.
    void SetConnected(bool connected);

    // Clamp each axis to [-1, 1].
    void SetLeftStick(Vector2 value);
    void SetRightStick(Vector2 value);
    void SetButton(GamepadButton button, bool down);
    bool IsDown(GamepadButton button) const;
    // Presses of a button, answered like keyboard presses (see Keyboard::PressCount).
    uint32_t PressCount(GamepadButton button) const { return _counts.presses(static_cast<size_t>(button)); }
    uint32_t AnsweredPresses(GamepadButton button) const {
        return _counts.answered(static_cast<size_t>(button));
    }
    void AnswerPresses(GamepadButton button) { _counts.Answer(static_cast<size_t>(button)); }
    // The d-pad as a vector: x = right - left, y = up - down.
    Vector2 Dpad() const;

    // Every control back to rest; the connected flag stays.
    void ResetControls();

private:
    bool _connected = false;
    std::array<bool, static_cast<size_t>(GamepadButton::Count)> _down{};
    PressCounts<static_cast<size_t>(GamepadButton::Count)> _counts;
};

// The device state of the run: one keyboard and one gamepad (a physical controller, the
// on-screen stick, or both writing into it).
class InputDevices {
public:
    static InputDevices& Current();

    Keyboard keyboard;
    Gamepad gamepad;

    // Everything back to rest and the gamepad disconnected (tests, a new run).
    void Reset();
};

}  // namespace engine
