/*
 * Drives the frame and the lives of objects and components. Enabling a component puts it in an
 * update list for its type and, until it has started, in the start queue; Tick then runs service
 * stages, scenes, starts, updates, routines and the destroy queue in one fixed order. Leaving a
 * list only nulls the slot, so loops that call into components can go on by index while others
 * come and go. Destroying takes two steps: DestroyLater marks and queues, and FlushDestroys later
 * runs the callbacks and frees the object.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"

namespace engine {

World::World() {
    assert(!_current && "only one world at a time");
    _current = this;
    _updateLists.reserve(64);
    _updateListSizes.reserve(64);
    _startQueue.reserve(256);
    _destroyQueue.reserve(64);
    _destroyScratch.reserve(64);
}

World::~World() {
    // Scenes go first, while _current is still set and the routines and assets still exist, so
    // callbacks run by the unloading can reach them through Current().
    _scenes.UnloadAll();
    _routines.Clear();
    _assets.Clear();
    _current = nullptr;
}

World& World::Current() {
    assert(_current && "no world exists");
    return *_current;
}

bool World::HasCurrent() { return _current != nullptr; }

void World::AddService(WorldService* service) { _services.push_back(service); }

void World::RemoveService(WorldService* service) {
    _services.erase(std::remove(_services.begin(), _services.end(), service), _services.end());
}

void World::RunStage(FrameStage stage) {
    // Index loop: a service may register another while running.
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->OnStage(stage);
}

void World::Enlist(Component& component) {
    if (!component._inUpdateList) {
        // The index is searched by dynamic type once per component and then kept through Delist.
        // It stays right because lists are added but not removed.
        if (component._updateList < 0) {
            const std::type_info& type = typeid(component);
            for (size_t i = 0; i < _updateLists.size() && component._updateList < 0; ++i)
                if (*_updateLists[i].type == type) component._updateList = static_cast<int32_t>(i);
            if (component._updateList < 0) {
                _updateLists.push_back(UpdateList{&type, true, 0, {}});
                component._updateList = static_cast<int32_t>(_updateLists.size() - 1);
            }
        }
        auto& members = _updateLists[static_cast<size_t>(component._updateList)].members;
        component._updateSlot = static_cast<uint32_t>(members.size());
        members.push_back(&component);
        component._inUpdateList = true;
    }
    if (!component._started && !component._inStartQueue) {
        component._startSlot = static_cast<uint32_t>(_startQueue.size());
        _startQueue.push_back(&component);
        component._inStartQueue = true;
    }
}

void World::Delist(Component& component) {
    // With 3 members and a recorded size of 3, a component in slot 1 that is disabled and enabled
    // again during Update leaves a null in slot 1 and takes slot 3. That is past the recorded
    // size, so it next updates in the following frame.
    if (component._inUpdateList) {
        UpdateList& list = _updateLists[static_cast<size_t>(component._updateList)];
        list.members[component._updateSlot] = nullptr;
        ++list.gaps;
        component._inUpdateList = false;
    }
    if (component._inStartQueue) {
        _startQueue[component._startSlot] = nullptr;
        component._inStartQueue = false;
    }
}

// Start of every component enabled before this point and not yet started, in the order they were
// enabled; one disabled or destroyed by an earlier one is skipped (it left the queue).
void World::RunStarts() {
    const size_t count = _startQueue.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = _startQueue[i];
        if (component == nullptr) continue;
        // Slot and flags are settled before Start runs, so a Start that disables or re-enables its
        // own component neither touches this slot nor queues it again.
        _startQueue[i] = nullptr;
        component->_inStartQueue = false;
        if (component->_started || !component->_enabledCalled || component->_destroyed) continue;
        component->_started = true;
        component->Start();
    }
    // Those enabled during Start wait for the next frame.
    _startQueue.erase(_startQueue.begin(), _startQueue.begin() + static_cast<std::ptrdiff_t>(count));
    // The erase moved the rest down: with 3 handled and 2 added meanwhile, slots 3 and 4 become 0
    // and 1. Without the new numbers Delist would null the wrong entry.
    for (size_t i = 0; i < _startQueue.size(); ++i)
        if (_startQueue[i] != nullptr) _startQueue[i]->_startSlot = static_cast<uint32_t>(i);
}

void World::RunUpdates() {
    // Index loops throughout: an Update may enable components, which appends to the lists.
    for (size_t i = 0; i < _updateListSizes.size(); ++i) {
        if (!_updateLists[i].updates) continue;
        for (size_t j = 0; j < _updateListSizes[i]; ++j) {
            // The lists are indexed afresh each time because an Update that enables a component of
            // a new type can reallocate _updateLists. That new list has no recorded size and waits
            // for the next frame.
            Component* component = _updateLists[i].members[j];
            if (component == nullptr || !component->_started || !component->_enabledCalled ||
                component->_destroyed)
                continue;
            component->Update();
            if (component->_defaultUpdateRan) {
                _updateLists[i].updates = false;  // the type has no Update of its own
                break;
            }
        }
    }
}

void World::Tick(double realSeconds) {
    Time::Advance(realSeconds);
    ++_frame;

    RunStage(FrameStage::Devices);
    RunStage(FrameStage::InputActions);
    RunStage(FrameStage::UiEvents);

    _scenes.Tick();

    // Close the gaps left last frame, then fix this frame's membership: those enabled from here on
    // (in Start or Update) join next frame.
    for (UpdateList& list : _updateLists) {
        if (list.gaps == 0) continue;
        // Compacts in place and keeps the order: A, null, B becomes A, B, with B's slot going from
        // 2 to 1. kept never passes the read position, so nothing unread is overwritten.
        size_t kept = 0;
        for (Component* component : list.members) {
            if (component == nullptr) continue;
            component->_updateSlot = static_cast<uint32_t>(kept);
            list.members[kept++] = component;
        }
        list.members.resize(kept);
        list.gaps = 0;
    }
    _updateListSizes.clear();
    for (const UpdateList& list : _updateLists) _updateListSizes.push_back(list.members.size());
    RunStarts();
    RunUpdates();

    _routines.ResumeRoutines();
    _routines.RunDelayedCalls();
    RunStage(FrameStage::Tweens);
    // Objects marked earlier in the frame are still whole for routines and tweens. A destroy asked
    // for in LateUpdate or Draw waits for the next Tick.
    FlushDestroys();
    RunStage(FrameStage::LateUpdate);
    RunStage(FrameStage::Draw);
}

void World::DestroyLater(GameObject& object) {
    if (object._pendingDestroy) return;
    object._pendingDestroy = true;
    // An object whose scene is being unloaded, or below one already going, goes with it: queueing it
    // would leave a pointer to an object freed before the queue is flushed.
    if (object.scene() && object.scene()->_unloading) return;
    // Only an ancestor already marked is caught here. A child queued before its parent leaves both
    // in the queue, and FlushDestroys drops the child.
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->_pendingDestroy) return;
    _destroyQueue.push_back(&object);
}

void World::ForgetQueuedIn(const Scene& scene) {
    // Reads the scene of each queued object, so it has to run before that scene's objects are
    // freed.
    _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(),
                                       [&](GameObject* object) { return object->scene() == &scene; }),
                        _destroyQueue.end());
}

void World::FlushDestroys() {
    // Callbacks may ask for further destroys. Those land in _destroyQueue while the scratch list
    // is walked, and the loop takes them in another pass until none are left.
    while (!_destroyQueue.empty()) {
        _destroyScratch.clear();
        std::swap(_destroyScratch, _destroyQueue);
        // Keep only the top-most pending objects: descendants go with them. Nothing is deleted yet,
        // so every pointer is still valid here.
        auto covered = [](GameObject* object) {
            for (GameObject* p = object->parent(); p; p = p->parent())
                if (p->isPendingDestroy()) return true;
            return false;
        };
        _destroyScratch.erase(std::remove_if(_destroyScratch.begin(), _destroyScratch.end(), covered),
                              _destroyScratch.end());
        for (GameObject* object : _destroyScratch) {
            TearDownTree(*object, object->IsLive() && object->activeInHierarchy());
            // Release ownership from the parent or the scene.
            auto erase = [&](std::vector<std::unique_ptr<GameObject>>& list) {
                auto it =
                    std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.get() == object; });
                if (it == list.end()) return;
                // Held until the lambda returns, so the object is freed only after the list has
                // closed up and no longer has an entry for it.
                std::unique_ptr<GameObject> doomed = std::move(*it);
                list.erase(it);
            };
            if (object->parent())
                erase(object->parent()->_children);
            else if (object->scene())
                erase(object->scene()->_roots);
        }
        _destroyScratch.clear();
    }
}

void World::ActivateTree(GameObject& object, bool isChangeRoot) {
    if (!isChangeRoot && !object.activeSelf()) return;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._destroyed) continue;
        if (!component._awoken) {
            component._awoken = true;
            component.Awake();
            // Awake or OnEnable may switch the object or an ancestor off again, and going on would
            // enable components under an inactive object. The test after each child stops the
            // outer calls too.
            if (!object.activeInHierarchy()) return;
        }
        if (component._enabled && !component._enabledCalled) {
            component.RunOnEnable();
            if (!object.activeInHierarchy()) return;
        }
    }
    for (size_t i = 0; i < object._children.size(); ++i) {
        ActivateTree(*object._children[i], false);
        if (!object.activeInHierarchy()) return;
    }
}

void World::DeactivateTree(GameObject& object, bool isChangeRoot) {
    if (!isChangeRoot && !object.activeSelf()) return;
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (component._enabledCalled) component.RunOnDisable();
    }
    if (HasCurrent()) Current().NotifyDeactivated(object);
    for (size_t i = 0; i < object._children.size(); ++i) DeactivateTree(*object._children[i], false);
}

void World::TearDownTree(GameObject& object, bool wasActive) {
    // Activity narrows on the way down: under an active parent, a child that is itself off passes
    // false on, so no OnDisable runs below it.
    const bool active = wasActive && object.activeSelf();
    if (active) {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            if (component._enabledCalled) component.RunOnDisable();
        }
    }
    // Children are torn down completely between this object's OnDisable and its OnDestroy, so a
    // parent's OnDestroy comes after those of everything below it.
    for (size_t i = 0; i < object._children.size(); ++i) TearDownTree(*object._children[i], active);
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& component = *object._components[i];
        if (!component._destroyed) component.RunOnDestroy();
    }
    NotifyDestroyed(object);
}

void World::NotifyDeactivated(GameObject& object) {
    _routines.StopAllOf(object);
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->OnObjectDeactivated(object);
}

void World::NotifyDestroyed(GameObject& object) {
    _routines.StopAllOf(object);
    // Delayed invokes survive a deactivation, where only routines are stopped, and are cancelled
    // here.
    _routines.CancelInvokesOf(object);
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->OnObjectDestroyed(object);
}

}  // namespace engine
