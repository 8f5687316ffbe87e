#include "engine/core/Component.h"

#include "engine/core/World.h"

namespace engine {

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
