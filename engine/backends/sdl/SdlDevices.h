#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Devices.h"
#include "engine/math/Vector2.h"

namespace engine::sdl {

class SdlWindow;

// Turns SDL events into the engine's device state, once per frame at the Devices stage:
//   keyboard       -> InputDevices keyboard (by key position, repeats ignored)
//   mouse (left)   -> pointer -1 in the PointerQueue, in reference pixels
//   touch fingers  -> pointers 0, 1, ... (the lowest free id for each new finger)
//   controllers    -> InputDevices gamepad: the first controller plugged in drives it; plugging
//                     and unplugging are followed while running; sticks get a radial dead zone
//   quit           -> Application::Quit()
//   F11            -> full screen on and off
// Losing the window's focus (or minimising it, or a phone sending the app to the background)
// releases every key, cancels every pressed pointer, so nothing stays held while the player is
// elsewhere, and tells Application::SetFocused; getting the focus back (or the foreground) tells it
// too. Device state is built from events only, so events
// pushed by tests count like real ones; virtual controllers (SDL_JoystickAttachVirtualEx) are
// followed like physical ones, and with SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS set to "1"
// they are heard without a focused window.
class SdlDevices final : public WorldService {
public:
    static constexpr float kStickDeadZone = 0.15f;

    // `window` maps pointer positions and takes F11; without one, pointer positions are taken to
    // be reference pixels already. Registers with the current world when there is one.
    explicit SdlDevices(SdlWindow* window = nullptr);
    ~SdlDevices() override;
    SdlDevices(const SdlDevices&) = delete;
    SdlDevices& operator=(const SdlDevices&) = delete;

    // Whether SDL's event and controller systems started.
    bool ready() const { return _ready; }

    // Handles every pending SDL event.
    void Pump();
    void HandleEvent(const SDL_Event& event);
    void OnStage(FrameStage stage) override;

    int openControllerCount() const { return static_cast<int>(_controllers.size()); }

    // A raw stick (SDL axis values, y down) as the engine sees it: y up, a radial dead zone of
    // kStickDeadZone, the rest stretched back to [0, 1] in length.
    static Vector2 StickFromAxes(int16_t x, int16_t y);
    static float TriggerFromAxis(int16_t value);
    static Key KeyFromScancode(SDL_Scancode scancode);

private:
    struct Controller {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };

    void OpenController(int deviceIndex);
    void CloseController(SDL_JoystickID id);
    // Copies the whole state of the active controller into the gamepad (after a switch).
    void ReadActiveController();
    void ApplyAxis(SDL_GameControllerAxis axis, int16_t value);
    void ApplyButton(SDL_GameControllerButton button, bool down);
    Vector2 ToReference(Vector2 windowPoint) const;
    int FingerSlot(SDL_FingerID finger, bool create);
    void ReleaseEverything();
    void LoseFocus();

    SdlWindow* _window;
    bool _ready = false;
    bool _registered = false;
    std::vector<Controller> _controllers;  // in plug-in order; the first is active
    int16_t _leftX = 0, _leftY = 0, _rightX = 0, _rightY = 0;
    bool _mouseDown = false;
    Vector2 _mousePosition{};
    static constexpr int kMaxFingers = 10;
    std::array<SDL_FingerID, kMaxFingers> _fingers{};
    std::array<bool, kMaxFingers> _fingerUsed{};
    std::array<Vector2, kMaxFingers> _fingerPosition{};
};

}  // namespace engine::sdl
