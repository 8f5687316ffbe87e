#include "engine/core/Component.h"

#include "engine/core/CallbackList.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

Component::~Component() {
#ifndef NDEBUG
    // Subscriptions are paired with OnEnable/OnDisable; an entry left behind would call a dead object.
    if (callback_detail::ListRegistry::AnyHolds(this))
        Log::Error("A component of '{}' was destroyed while still subscribed to a callback list.",
                   _gameObject ? _gameObject->name : std::string("?"));
#endif
}

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::SetEnabled(bool value) {
    if (value == _enabled) return;
    _enabled = value;
    if (_destroyed || !_awoken || !_gameObject->IsLive() || !_gameObject->activeInHierarchy()) return;
    if (value && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!value && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return _enabledCalled && !_destroyed; }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return World::Current().routines().Start(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { World::Current().routines().Stop(handle); }

void Component::StopAllCoroutines() { World::Current().routines().StopAllOf(*this); }

void Component::InvokeCallable(std::function<void()> call, float seconds) {
    World::Current().routines().Invoke(*this, std::move(call), seconds);
}

void Component::CancelInvoke() { World::Current().routines().CancelInvokesOf(*this); }

}  // namespace engine
