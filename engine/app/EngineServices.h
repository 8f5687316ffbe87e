#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// The engine services every run of the game needs, joined to the current world. Make it after the
// World and let it go before (declare it after the World); services leave the world in reverse order.
struct EngineServices {
    InputSystem input;
    EventSystem events;
    PhysicsWorld physics;
    TweenService tweens;
    AudioSystem audio;
};

}  // namespace engine
