#include "engine/core/Component.h"

#include <algorithm>
#include <utility>

#include "engine/core/World.h"

namespace engine {

// A component freed without a teardown (its object never went live) still lets go of its entries.
Component::~Component() {
    ReleaseConnections(false);
    if ((_inUpdateList || _inStartQueue) && World::HasCurrent()) World::Current().Delist(*this);
}

void callback_detail::KeepConnection(const Component& holder, const Connection& connection) {
    holder.Keep(connection);
}

void Component::Keep(Connection connection) const {
    if (_destroyed) {
        // Its destruction has begun: nothing may call it any more.
        connection.Disconnect();
        return;
    }
    // Entries that can no longer be called need no keeping; this bounds the vector.
    std::erase_if(_connections, [](const KeptConnection& kept) { return !kept.connection.callable(); });
    _connections.push_back({std::move(connection), _enabling == this});
}

void Component::ReleaseConnections(bool untilDisableOnly) {
    // Disconnecting calls no code, so the vector cannot change under the loop.
    for (KeptConnection& kept : _connections)
        if (!untilDisableOnly || kept.untilDisable) kept.connection.Disconnect();
    std::erase_if(_connections, [](const KeptConnection& kept) { return !kept.connection.callable(); });
}

void Component::RunOnEnable() {
    _enabledCalled = true;
    if (World::HasCurrent()) World::Current().Enlist(*this);
    // OnEnable may enable other components; each one's own subscriptions are told apart.
    Component* const outer = std::exchange(_enabling, this);
    OnEnable();
    _enabling = outer;
}

// Connections go first, so nothing reaches the component from its own OnDisable or OnDestroy on
// (a raise there, or one under way, skips it); unsubscribing there still works and finds nothing.
void Component::RunOnDisable() {
    _enabledCalled = false;
    if (World::HasCurrent()) World::Current().Delist(*this);
    ReleaseConnections(true);
    OnDisable();
}

void Component::RunOnDestroy() {
    _destroyed = true;
    if (World::HasCurrent()) World::Current().Delist(*this);
    ReleaseConnections(false);
    if (_awoken) OnDestroy();
}

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::SetEnabled(bool value) {
    if (value == _enabled) return;
    _enabled = value;
    if (_destroyed || !_awoken || !_gameObject->IsLive() || !_gameObject->activeInHierarchy()) return;
    if (value && !_enabledCalled)
        RunOnEnable();
    else if (!value && _enabledCalled)
        RunOnDisable();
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
