#pragma once

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/EventSystem.h"

// The engine's services, in one place: what exists, who owns it, and how a test gets a fresh one.
//
//   service     reached through               owner                       fresh for a test
//   ----------  ----------------------------  --------------------------  -------------------------------
//   time        Time (static clocks)          the frame loop advances it  Time::Reset()
//   log         Log::Write, LogSink           the app adds its sinks;     a CaptureSink, registered for
//                                             a sink outlives its         its lifetime
//                                             registration
//   input       InputDevices::Current(),      devices and pointers: the   InputDevices::Current().Reset(),
//               PointerQueue::Current(),      process, filled by the      PointerQueue::Current().Clear(),
//               InputSystem::Current()        backend; the system:        a new InputSystem
//                                             EngineServices
//   UI events   EventSystem::Current()        EngineServices              a new EventSystem
//   physics     PhysicsWorld::Current()       EngineServices              a new PhysicsWorld
//   tweens      TweenService::Current()       EngineServices              a new TweenService
//   audio       AudioSystem::Current(),       EngineServices; the output  a new AudioSystem (no output),
//               AudioListener (static volume  is the backend's; volume    AudioListener::SetVolume(1.f),
//               and pause)                    and pause: the game         AudioListener::SetPause(false)
//   files       DataFolder (static root)      the app sets the root       DataFolder::SetRoot(a folder of
//                                                                         the test's own)
//   app         Application (static)          the app; the backend sets   Application::Reset()
//                                             the URL handler
//   pictures    TexturePainter::Current()     the app's frame presenter   a TexturePainter of its own
//               (null without a screen)       when there is a window      (the first made is current)
//
// EngineServices below holds the services that are objects; the app makes it right after its World
// and lets it go first. Tests take every service fresh at once from tests/support/FreshServices.h.
//
// The services that are objects (input system, UI events, physics, tweens, audio) register
// themselves when made and unregister when destroyed. One of each kind exists at a time: making a
// second one while the first lives is a programmer error, stopped by an assertion that names the
// service ("a second TweenService was registered; unregister the first"). Nothing replaces a
// service silently, so two parts of a program can never each believe their own one is current.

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
