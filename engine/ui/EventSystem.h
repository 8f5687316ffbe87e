#pragma once

#include <array>

#include "engine/core/World.h"
#include "engine/input/Pointer.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

// Routes pointer events to UI widgets. Once per frame (the UI-events stage) it drains the pointer
// queue:
//   down  finds the topmost raycast-target graphic under the point among the enabled canvases (higher
//         sorting order first, then the one drawn last) and sends pointer-down to the first handler up
//         from it; that object keeps the press (the click handler takes it when there is no down
//         handler), and the first drag handler up from the hit takes the drags. A hit below a canvas
//         group that is not interactable stops the pointer but reaches no handler;
//   move  of a pressed pointer sends begin-drag once, then drag, to the drag handler;
//   up    sends pointer-up to the object that took the press, then a click if the pointer is let go
//         over that same handler, then end-drag; cancel does the same without the click.
// Every pointer (the mouse, each finger) is followed on its own, so a thumb can hold the stick while
// another presses a button. A widget that is deactivated or destroyed while pressed just drops out:
// it hears nothing more from that pointer.
//
// One event system exists at a time (a second one is a programmer error, see
// engine/app/EngineServices.h); it registers with the current world for its lifetime. A
// frame without pointer events does no work and allocates nothing.
class EventSystem : public WorldService {
public:
    static constexpr size_t kMaxPointers = 16;

    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();
    static bool HasCurrent();

    void OnStage(FrameStage stage) override;
    void OnObjectDeactivated(GameObject& object) override;
    void OnObjectDestroyed(GameObject& object) override;

    // Handles every queued event in order and empties the queue (the frame stage calls it).
    void ProcessQueue(PointerQueue& queue);
    void HandleEvent(const PointerEvent& event);

    // The topmost raycast-target graphic under a screen point, and its object; nullptr over nothing.
    Graphic* RaycastGraphic(Vector2 screen) const;
    GameObject* Raycast(Vector2 screen) const;

    bool IsPointerPressed(int pointerId) const;
    // The object holding this pointer's press, or nullptr.
    GameObject* PressedObject(int pointerId) const;

private:
    struct PointerState {
        bool pressed = false;
        PointerEventData data;
        GameObject* press = nullptr;
        GameObject* drag = nullptr;
    };

    PointerState* Find(int pointerId);
    const PointerState* Find(int pointerId) const;
    PointerState* Claim(int pointerId);
    void Down(const PointerEvent& event);
    void Move(const PointerEvent& event);
    void Release(PointerState& state, Vector2 position, bool click);
    void Forget(GameObject& object);

    static inline EventSystem* _current = nullptr;
    std::array<PointerState, kMaxPointers> _pointers{};
    bool _warnedFull = false;
};

}  // namespace engine
