/*
 * Drains SDL's event queue once per frame and turns each event into device state: key and gamepad
 * changes are written straight into InputDevices, while mouse and touch become entries in the
 * PointerQueue. Pump feeds HandleEvent, which does the routing; small static converters do the
 * arithmetic. What has to survive between events is kept in members: the pressed mouse button, the
 * finger slots, the raw stick axes and the open controllers, whose front element alone drives the
 * gamepad. Focus loss goes through ReleaseEverything, which clears the pressed flags so that late
 * releases find nothing to end.
 */
#include "engine/backends/sdl/SdlDevices.h"

#include <algorithm>
#include <cmath>

#include "engine/app/AppServices.h"
#include "engine/backends/sdl/SdlWindow.h"
#include "engine/input/Pointer.h"
#include "engine/log/Log.h"
#include "engine/render/ReferenceFrame.h"

namespace engine::sdl {

namespace {

// Shared by the constructor's init and the destructor's quit: SDL counts references per subsystem,
// so both calls must name the same set.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// The int16 range is lopsided: -32768 / 32767 is slightly below -1, so the low end is cut to
// exactly -1, while 32767 already gives 1.
float AxisToUnit(int16_t value) { return std::max(-1.f, static_cast<float>(value) / 32767.f); }

}  // namespace

// The window is borrowed and never deleted here, so it must stay alive as long as events are
// handled. A failed SDL start is logged and leaves _ready false; the object still registers, but
// Pump then returns at once.
SdlDevices::SdlDevices(SdlWindow* window) : _window(window) {
    if (SDL_InitSubSystem(kSubsystems) == 0) {
        _ready = true;
    } else {
        Log::Error("Input devices are off: SDL did not start its event system ({})", SDL_GetError());
    }
    if (World::HasCurrent()) {
        // Remembered in _registered, so the destructor only removes a service that was really
        // added.
        World::Current().AddService(this);
        _registered = true;
    }
}

// Controllers are closed before the subsystem that owns them is shut down. The gamepad is marked
// disconnected only if this object had a controller open, and the subsystems are released only if
// the constructor's start succeeded.
SdlDevices::~SdlDevices() {
    if (_registered && World::HasCurrent()) World::Current().RemoveService(this);
    for (const Controller& c : _controllers) SDL_GameControllerClose(c.controller);
    if (!_controllers.empty()) InputDevices::Current().gamepad.SetConnected(false);
    _controllers.clear();
    if (_ready) SDL_QuitSubSystem(kSubsystems);
}

void SdlDevices::OnStage(FrameStage stage) {
    if (stage == FrameStage::Devices) Pump();
}

// Empties the whole queue, whatever the event types, so code that polls SDL afterwards in the same
// frame does not see these events.
void SdlDevices::Pump() {
    if (!_ready) return;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
}

// The dead zone is measured on the length of both axes together, so direction is kept. Half right
// (16384, 0) has length 0.5 and becomes (0.5 - 0.15) / 0.85, about 0.41. A full diagonal (32767,
// 32767) has length 1.41, is capped at 1 and gives about (0.71, -0.71).
Vector2 SdlDevices::StickFromAxes(int16_t x, int16_t y) {
    const Vector2 raw{AxisToUnit(x), -AxisToUnit(y)};
    const float length = raw.Magnitude();
    // This also catches a centred stick, whose zero length would otherwise be a divisor below.
    if (length <= kStickDeadZone) return Vector2::Zero();
    const float scaled = std::min(1.f, (length - kStickDeadZone) / (1.f - kStickDeadZone));
    return raw * (scaled / length);
}

// SDL triggers rest at 0 and reach 32767; the clamp turns a negative reading into 0 rather than a
// negative pull.
float SdlDevices::TriggerFromAxis(int16_t value) {
    return std::clamp(static_cast<float>(value) / 32767.f, 0.f, 1.f);
}

// Scancodes name a key's place on the keyboard, not its letter in the current layout. The three
// range mappings are plain offsets, so Key must keep A to Z, Digit1 to Digit9 and F1 to F12
// consecutive and in this order; for example SDL_SCANCODE_C is Key::A + 2. Keys without a
// counterpart give Key::None, which HandleEvent drops.
Key SdlDevices::KeyFromScancode(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (scancode - SDL_SCANCODE_A));
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (scancode - SDL_SCANCODE_1));
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (scancode - SDL_SCANCODE_F1));
    switch (scancode) {
        // SDL places 0 after 9, outside the range handled above.
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:  // a phone's back key
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        default:
            return Key::None;
    }
}

// Without an open window there is no mapping to apply and the point passes through unchanged.
Vector2 SdlDevices::ToReference(Vector2 windowPoint) const {
    return _window != nullptr && _window->isOpen() ? _window->WindowToReference(windowPoint) : windowPoint;
}

// Returns the pointer id for a finger, or -1. The search for a known finger comes first, so a
// repeated press keeps its slot instead of taking a second one. With slots 0 and 1 in use, lifting
// the first finger frees 0, and the next new finger gets 0 again.
int SdlDevices::FingerSlot(SDL_FingerID finger, bool create) {
    // _fingerUsed has to be tested too: a freed slot still holds its old finger id.
    for (int i = 0; i < kMaxFingers; ++i)
        if (_fingerUsed[i] && _fingers[i] == finger) return i;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!_fingerUsed[i]) {
            _fingerUsed[i] = true;
            _fingers[i] = finger;
            return i;
        }
    }
    return -1;  // more fingers than anyone plays with: ignored
}

// Each pressed pointer gets a Cancel at its last known position. Since the flags are cleared, the
// real release that may follow is dropped: a mouse up matches _mouseDown, and a finger up finds no
// slot. A second call in a row pushes no further pointer events.
void SdlDevices::ReleaseEverything() {
    InputDevices::Current().keyboard.ReleaseAll();
    PointerQueue& pointers = PointerQueue::Current();
    if (_mouseDown) pointers.Push(PointerEvent{-1, PointerEvent::Type::Cancel, _mousePosition});
    _mouseDown = false;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (_fingerUsed[i]) pointers.Push(PointerEvent{i, PointerEvent::Type::Cancel, _fingerPosition[i]});
        _fingerUsed[i] = false;
    }
}

void SdlDevices::LoseFocus() {
    ReleaseEverything();
    Application::SetFocused(false);
}

void SdlDevices::HandleEvent(const SDL_Event& event) {
    PointerQueue& pointers = PointerQueue::Current();
    Keyboard& keyboard = InputDevices::Current().keyboard;
    switch (event.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Only repeated presses are skipped; a release always goes through.
            if (down && event.key.repeat != 0) break;
            const Key key = KeyFromScancode(event.key.keysym.scancode);
            if (key != Key::None) keyboard.SetKey(key, down);
            if (down && key == Key::F11 && _window != nullptr) _window->ToggleFullscreen();
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches reach us as finger events; SDL's mouse copies of them would double them.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // Stored before the check below, so the position stays current even when the button
            // event itself is dropped.
            _mousePosition =
                ToReference(Vector2{static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            // Lets through changes only: a second press, or a release after a Cancel, pushes
            // nothing, which keeps Down and Up paired.
            if (down == _mouseDown) break;
            _mouseDown = down;
            pointers.Push(
                PointerEvent{-1, down ? PointerEvent::Type::Down : PointerEvent::Type::Up, _mousePosition});
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            _mousePosition =
                ToReference(Vector2{static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            // Moves matter only to a pressed pointer (drags).
            if (!_mouseDown) break;
            pointers.Push(PointerEvent{-1, PointerEvent::Type::Move, _mousePosition});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The reverse of the mouse case: touch events that SDL makes from the mouse are
            // ignored, since the mouse is handled above.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Finger positions arrive as fractions of the window, so they are scaled to window
            // units first. Without an open window the reference size stands in and ToReference
            // changes nothing: (0.25, 0.5) becomes (480, 540).
            const Vector2 size =
                _window != nullptr && _window->isOpen()
                    ? _window->WindowSize()
                    : Vector2{static_cast<float>(kReferenceWidth), static_cast<float>(kReferenceHeight)};
            const Vector2 position = ToReference(Vector2{event.tfinger.x * size.x, event.tfinger.y * size.y});
            // Only a press may claim a slot. Movement or release of a finger that was cancelled,
            // or never got a slot, yields -1 and is ignored until that finger is pressed anew.
            const int slot = FingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            _fingerPosition[slot] = position;
            PointerEvent::Type type = PointerEvent::Type::Move;
            if (event.type == SDL_FINGERDOWN) type = PointerEvent::Type::Down;
            if (event.type == SDL_FINGERUP) {
                type = PointerEvent::Type::Up;
                // The slot is free for the next finger from here on; the Up event below still
                // carries its number.
                _fingerUsed[slot] = false;
            }
            pointers.Push(PointerEvent{slot, type, position});
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                LoseFocus();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::SetFocused(true);
            break;
        // Some renderers (Direct3D, a phone's GL after a context loss) lose the pixels of their
        // targets, or all their textures, and say so: the drawer makes them again.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // A device reset passes true, and the drawer also destroys its uploaded textures; a
            // target reset only invalidates the pictures it had drawn into targets.
            if (_window != nullptr && _window->drawer() != nullptr)
                _window->drawer()->ForgetDrawnPixels(event.type == SDL_RENDER_DEVICE_RESET);
            break;
        // A phone sends these when the player switches to another app and back.
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            LoseFocus();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetFocused(true);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The field `which` changes meaning: here it is a device index, valid for opening,
            // while in the removal event below it is the instance id that _controllers stores.
            OpenController(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            CloseController(event.cdevice.which);
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Input from controllers other than the front one is dropped; their current state is
            // read in full if they move to the front.
            if (!_controllers.empty() && event.caxis.which == _controllers.front().id)
                ApplyAxis(static_cast<SDL_GameControllerAxis>(event.caxis.axis), event.caxis.value);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (!_controllers.empty() && event.cbutton.which == _controllers.front().id)
                ApplyButton(static_cast<SDL_GameControllerButton>(event.cbutton.button),
                            event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default:
            break;
    }
}

// The instance id is looked up before opening, so a second announcement of an already open
// controller does not add it twice.
void SdlDevices::OpenController(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (const Controller& c : _controllers)
        if (c.id == id) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        Log::Warning("Game controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    const char* name = SDL_GameControllerName(controller);
    Log::Info("Game controller connected: {}", name != nullptr ? name : "unnamed");
    _controllers.push_back(
        Controller{SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)), controller});
    // Only the first controller loads its state into the gamepad; later ones wait in the list
    // without disturbing it.
    if (_controllers.size() == 1) ReadActiveController();
}

// Unknown ids, such as those of a controller that failed to open, are ignored. Removing the front
// one promotes the next in plug-in order, whose state is then read; removing another leaves the
// gamepad untouched.
void SdlDevices::CloseController(SDL_JoystickID id) {
    auto it = std::find_if(_controllers.begin(), _controllers.end(),
                           [id](const Controller& c) { return c.id == id; });
    if (it == _controllers.end()) return;
    // Both this test and the name need the entry intact, so they come before the close and the
    // erase.
    const bool wasActive = it == _controllers.begin();
    const char* name = SDL_GameControllerName(it->controller);
    Log::Info("Game controller disconnected: {}", name != nullptr ? name : "unnamed");
    SDL_GameControllerClose(it->controller);
    _controllers.erase(it);
    if (wasActive) ReadActiveController();
}

void SdlDevices::ReadActiveController() {
    Gamepad& gamepad = InputDevices::Current().gamepad;
    // Axes are applied one at a time and each stick is computed from its stored pair, so a
    // leftover value from the previous controller would mix into the first result.
    _leftX = _leftY = _rightX = _rightY = 0;
    if (_controllers.empty()) {
        gamepad.SetConnected(false);
        return;
    }
    gamepad.ResetControls();
    gamepad.SetConnected(true);
    SDL_GameController* controller = _controllers.front().controller;
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis)
        ApplyAxis(static_cast<SDL_GameControllerAxis>(axis),
                  SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)));
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        ApplyButton(
            static_cast<SDL_GameControllerButton>(button),
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0);
}

// An event carries one axis, but the radial dead zone needs both, so the raw value is stored and
// the whole stick recomputed from the pair. Triggers stand alone and return early, which keeps
// them from reaching the stick update at the end.
void SdlDevices::ApplyAxis(SDL_GameControllerAxis axis, int16_t value) {
    Gamepad& gamepad = InputDevices::Current().gamepad;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            _leftX = value;
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            _leftY = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            _rightX = value;
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            _rightY = value;
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            gamepad.leftTrigger = TriggerFromAxis(value);
            return;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            gamepad.rightTrigger = TriggerFromAxis(value);
            return;
        default:
            return;
    }
    if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY)
        gamepad.SetLeftStick(StickFromAxes(_leftX, _leftY));
    else
        gamepad.SetRightStick(StickFromAxes(_rightX, _rightY));
}

// Face buttons are mapped by position, with SDL's A at the bottom as South. Buttons not listed
// return before `mapped` is read, as it has no value then.
void SdlDevices::ApplyButton(SDL_GameControllerButton button, bool down) {
    GamepadButton mapped;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            mapped = GamepadButton::South;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            mapped = GamepadButton::East;
            break;
        case SDL_CONTROLLER_BUTTON_X:
            mapped = GamepadButton::West;
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            mapped = GamepadButton::North;
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            mapped = GamepadButton::LeftShoulder;
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            mapped = GamepadButton::RightShoulder;
            break;
        case SDL_CONTROLLER_BUTTON_START:
            mapped = GamepadButton::Start;
            break;
        case SDL_CONTROLLER_BUTTON_BACK:
            mapped = GamepadButton::Select;
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            mapped = GamepadButton::LeftStickPress;
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            mapped = GamepadButton::RightStickPress;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            mapped = GamepadButton::DpadUp;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            mapped = GamepadButton::DpadDown;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            mapped = GamepadButton::DpadLeft;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            mapped = GamepadButton::DpadRight;
            break;
        default:
            return;
    }
    InputDevices::Current().gamepad.SetButton(mapped, down);
}

}  // namespace engine::sdl
