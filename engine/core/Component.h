#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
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
    // Its type's component_detail::TypeIndex, set as it is added to an object.
    uint32_t _typeIndex = kUnknownType;
    mutable std::vector<KeptConnection> _connections;

    static constexpr uint32_t kUnknownType = ~uint32_t{0};
    template <typename T>
    friend T* ComponentCast(Component* component);
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

namespace engine {

namespace component_detail {
// For one cast target: what the cast gave for each component type index (0 not tried yet, 1 a T,
// 2 not a T). Scene objects live on the main thread, so it needs no lock.
template <typename T>
std::vector<uint8_t>& CastMemo() {
    static std::vector<uint8_t> memo;
    return memo;
}
}  // namespace component_detail

// Whether a component converts to T depends on its type alone, so each pair is worked out by
// dynamic_cast once; the walks that test every component of many objects (the canvas, GetComponent)
// then cost a table look-up a component instead of a search of the type's bases.
template <typename T>
T* ComponentCast(Component* component) {
    if (component == nullptr) return nullptr;
    const uint32_t type = component->_typeIndex;
    if (type == Component::kUnknownType) return dynamic_cast<T*>(component);
    std::vector<uint8_t>& memo = component_detail::CastMemo<std::remove_cv_t<T>>();
    if (type >= memo.size()) memo.resize(std::max<size_t>({type + 1u, memo.size() * 2u, 64u}), 0);
    uint8_t& known = memo[type];
    if (known == 2) return nullptr;
    if constexpr (requires { static_cast<T*>(std::declval<Component*>()); }) {
        if (known == 1) return static_cast<T*>(component);
    }
    T* typed = dynamic_cast<T*>(component);
    known = typed != nullptr ? 1 : 2;
    return typed;
}

}  // namespace engine
