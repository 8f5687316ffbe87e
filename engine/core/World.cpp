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
    _frameComponents.reserve(1024);
    _destroyQueue.reserve(64);
    _destroyScratch.reserve(64);
}

World::~World() {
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

void World::CollectComponents(GameObject& object) {
    if (!object.activeSelf()) return;
    for (const auto& component : object._components)
        if (component->_enabledCalled && !component->_destroyed) _frameComponents.push_back(component.get());
    for (const auto& child : object._children) CollectComponents(*child);
}

void World::Tick(double realSeconds) {
    Time::Advance(realSeconds);
    ++_frame;

    RunStage(FrameStage::Devices);
    RunStage(FrameStage::InputActions);
    RunStage(FrameStage::UiEvents);

    _scenes.Tick();

    _frameComponents.clear();
    for (const auto& scene : _scenes.loadedScenes()) {
        if (!scene->isLive()) continue;
        for (const auto& root : scene->roots()) CollectComponents(*root);
    }
    // Start of every component not yet started, then Update; a component disabled or destroyed by an
    // earlier one this frame is skipped.
    for (size_t i = 0; i < _frameComponents.size(); ++i) {
        Component* component = _frameComponents[i];
        if (component->_started || !component->_enabledCalled || component->_destroyed) continue;
        component->_started = true;
        component->Start();
    }
    for (size_t i = 0; i < _frameComponents.size(); ++i) {
        Component* component = _frameComponents[i];
        if (!component->_started || !component->_enabledCalled || component->_destroyed) continue;
        component->Update();
    }
    _frameComponents.clear();

    _routines.ResumeRoutines();
    _routines.RunDelayedCalls();
    RunStage(FrameStage::Tweens);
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
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->_pendingDestroy) return;
    _destroyQueue.push_back(&object);
}

void World::ForgetQueuedIn(const Scene& scene) {
    _destroyQueue.erase(std::remove_if(_destroyQueue.begin(), _destroyQueue.end(),
                                       [&](GameObject* object) { return object->scene() == &scene; }),
                        _destroyQueue.end());
}

void World::FlushDestroys() {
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
    const bool active = wasActive && object.activeSelf();
    if (active) {
        for (size_t i = 0; i < object._components.size(); ++i) {
            Component& component = *object._components[i];
            if (component._enabledCalled) component.RunOnDisable();
        }
    }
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
    _routines.CancelInvokesOf(object);
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->OnObjectDestroyed(object);
}

}  // namespace engine
