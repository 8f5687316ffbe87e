#pragma once

#include <vector>

#include "engine/core/World.h"

namespace engine {

class InputActionMap;

// Turns device state into action callbacks: once per frame, in the input-actions stage, every
// enabled action map is evaluated against InputDevices::Current(). Maps are known to the system
// from their creation, so maps built before the system exists take part too.
//
// Without a World (unit tests) nothing drives the system; call Update() yourself.
class InputSystem final : public WorldService {
public:
    // Becomes the current system and joins the current World, if there is one. One system exists
    // at a time: a second one is a programmer error (see engine/app/EngineServices.h).
    InputSystem();
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& Current();
    static bool HasCurrent() { return _current != nullptr; }

    // One evaluation of every enabled map. A steady update does not allocate.
    void Update();

    void OnStage(FrameStage stage) override;

private:
    friend class InputActionMap;
    friend class InputActionAsset;

    static void RegisterMap(InputActionMap* map);
    static void UnregisterMap(InputActionMap* map);

    static inline InputSystem* _current = nullptr;
    World* _world = nullptr;
};

}  // namespace engine
