#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/input/Devices.h"
#include "engine/input/InputActions.h"

namespace engine {

namespace {

// Every live action map, in creation order. While an update walks the list, a map that goes
// away only leaves a hole, removed afterwards, so the walk never skips or repeats a map.
struct MapRegistry {
    std::vector<InputActionMap*> maps;
    int walking = 0;
    bool hasHoles = false;
};

MapRegistry& Registry() {
    // Never destroyed, so that maps owned by other statics may still unregister while the program
    // exits, whatever the order of static destruction.
    union Holder {
        MapRegistry registry;
        Holder() : registry() {}
        ~Holder() {}
    };
    static Holder holder;
    return holder.registry;
}

}  // namespace

InputSystem::InputSystem() {
    assert(!_current && "a second InputSystem was registered; unregister the first");
    _current = this;
    if (World::HasCurrent()) {
        _world = &World::Current();
        _world->AddService(this);
    }
}

InputSystem::~InputSystem() {
    if (_world && World::HasCurrent() && &World::Current() == _world) _world->RemoveService(this);
    if (_current == this) _current = nullptr;
}

InputSystem& InputSystem::Current() {
    assert(_current && "an InputSystem must exist");
    return *_current;
}

void InputSystem::RegisterMap(InputActionMap* map) { Registry().maps.push_back(map); }

void InputSystem::UnregisterMap(InputActionMap* map) {
    MapRegistry& registry = Registry();
    auto it = std::find(registry.maps.begin(), registry.maps.end(), map);
    if (it == registry.maps.end()) return;
    if (registry.walking > 0) {
        *it = nullptr;
        registry.hasHoles = true;
    } else {
        registry.maps.erase(it);
    }
}

void InputSystem::Update() {
    const InputDevices& devices = InputDevices::Current();
    MapRegistry& registry = Registry();
    ++registry.walking;
    // Maps created by a callback during this walk wait for the next update.
    const size_t count = registry.maps.size();
    for (size_t i = 0; i < count; ++i) {
        InputActionMap* map = registry.maps[i];
        if (!map || !map->enabled()) continue;
        // A callback may switch the map off; then its remaining actions are not evaluated.
        for (size_t a = 0; registry.maps[i] && map->enabled() && a < map->_actionList.size(); ++a)
            map->_actionList[a]->Evaluate(devices);
    }
    if (--registry.walking == 0 && registry.hasHoles) {
        std::erase(registry.maps, nullptr);
        registry.hasHoles = false;
    }
}

void InputSystem::OnStage(FrameStage stage) {
    if (stage == FrameStage::InputActions) Update();
}

}  // namespace engine
