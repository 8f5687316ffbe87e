#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a scene object. The engine calls the lifecycle steps:
//   Awake      once, the first time the object is active in the hierarchy
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, before the component's first Update
//   Update     every frame while the component is enabled on an active object (an override never
//              calls Component::Update: the default one tells the world that the type has none)
//   OnDisable  on deactivation, on destroy and on scene unload (before OnDestroy)
//   OnDestroy  once, when the object is destroyed or its scene unloaded (only after Awake)
//
// A component keeps the connections of callback-list entries whose target or owner it is. Those it
// makes in its own OnEnable (its subscriptions) are released as it is disabled, just before its
// OnDisable; the others (bindings made by a scene builder, in Awake or by other code) just before its
// OnDestroy, or when it is freed. So a list never calls a component once it is being destroyed, in
// any build, nor a subscription of a disabled one, whether or not the component unsubscribed.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <typename T>
    T* GetComponent() const;

    // Starts a timed routine owned by this component's object: it runs at once up to its first
    // wait and stops when the object is deactivated or destroyed.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls `method` on this component after `seconds` of game time (unless it is destroyed first).
    template <typename T>
    void Invoke(void (T::*method)(), float seconds) {
        T* self = static_cast<T*>(this);
        InvokeCallable([self, method] { (self->*method)(); }, seconds);
    }
    void InvokeCallable(std::function<void()> call, float seconds);
    void CancelInvoke();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // Types that keep this one leave the frame's update lists after their first frame.
    virtual void Update() { _defaultUpdateRan = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend void callback_detail::KeepConnection(const Component& holder, const Connection& connection);

    struct KeptConnection {
        Connection connection;
        bool untilDisable;  // made in its OnEnable: released at the next OnDisable
    };

    static inline Component* _enabling = nullptr;  // the component whose OnEnable is running

    // The engine's only ways into OnEnable, OnDisable and OnDestroy.
    void RunOnEnable();
    void RunOnDisable();
    void RunOnDestroy();
    // Keeping a connection is bookkeeping, so a const target (a const member entry) may keep one.
    void Keep(Connection connection) const;
    void ReleaseConnections(bool untilDisableOnly);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _destroyed = false;
    bool _defaultUpdateRan = false;
    // The world's standing lists: the update list of its type (-1: not yet known) and the slots it
    // holds there and in the queue of components to start.
    bool _inUpdateList = false;
    bool _inStartQueue = false;
    int32_t _updateList = -1;
    uint32_t _updateSlot = 0;
    uint32_t _startSlot = 0;
    mutable std::vector<KeptConnection> _connections;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
