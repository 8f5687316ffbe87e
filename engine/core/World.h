#pragma once

#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/SceneManager.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

class GameObject;
class Component;
class Scene;

// The points of a frame at which services run, in frame order.
enum class FrameStage {
    Devices,       // read devices (backend)
    InputActions,  // input actions turn device state into callbacks
    UiEvents,      // pointer events reach widgets
    Tweens,        // tweens advance (after routines and delayed calls)
    LateUpdate,    // after destroys: bookkeeping of services
    Draw,          // the frame is drawn
};

// An engine service that takes part in the frame and hears of objects going inactive or away.
class WorldService {
public:
    virtual ~WorldService() = default;
    virtual void OnStage(FrameStage) {}
    virtual void OnObjectDeactivated(GameObject&) {}
    virtual void OnObjectDestroyed(GameObject&) {}
};

// The running engine: scenes, assets, routines and the frame loop. One world is current at a time.
//
// One Tick: devices -> input actions -> UI events -> scene loads -> Start -> Update ->
// routines -> delayed calls -> tweens -> deferred destroys -> draw.
//
// Start and Update reach the components that were enabled when Start began: components enabled
// during Start or Update join from the next frame, and one disabled or destroyed meanwhile is
// skipped. They are kept in standing lists (one per component type) instead of being gathered from
// the scenes every frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    SceneManager& scenes() { return _scenes; }
    AssetRegistry& assets() { return _assets; }
    RoutineScheduler& routines() { return _routines; }

    // Services register themselves for the world's lifetime (or until removed).
    void AddService(WorldService* service);
    void RemoveService(WorldService* service);

    // Advances the clocks by `realSeconds` and runs one frame.
    void Tick(double realSeconds);
    int64_t frame() const { return _frame; }

    // Object lifecycle entry points used by GameObject / SceneManager.
    void DestroyLater(GameObject& object);
    void NotifyDeactivated(GameObject& object);
    void NotifyDestroyed(GameObject& object);

    // A component joins the frame as it is enabled and leaves as it is disabled or destroyed.
    void Enlist(Component& component);
    void Delist(Component& component);

    // Runs Awake/OnEnable over a subtree that has just become active on a live scene.
    static void ActivateTree(GameObject& object, bool isChangeRoot);
    // Runs OnDisable over a subtree that has just become inactive.
    static void DeactivateTree(GameObject& object, bool isChangeRoot);
    // OnDisable (if active) and OnDestroy over a subtree, then services forget it.
    void TearDownTree(GameObject& object, bool wasActive);
    // Drops queued destroys of objects in a scene that is going away.
    void ForgetQueuedIn(const Scene& scene);

    // While at least one guard lives, adding components does not run their lifecycle (object
    // templates and scene builders finish the whole object first).
    class LifecycleHold {
    public:
        LifecycleHold() { ++World::_holdDepth; }
        ~LifecycleHold() { --World::_holdDepth; }
        LifecycleHold(const LifecycleHold&) = delete;
        LifecycleHold& operator=(const LifecycleHold&) = delete;
    };
    static bool lifecycleHeld() { return _holdDepth > 0; }

private:
    void RunStage(FrameStage stage);
    void FlushDestroys();
    void RunStarts();
    void RunUpdates();

    // The enabled components of one type, in the order they were enabled. A slot left this frame is
    // null until the next frame closes the gaps, so indices hold while the frame runs.
    struct UpdateList {
        const std::type_info* type = nullptr;
        bool updates = true;  // false once the type is known to keep the default, empty Update
        size_t gaps = 0;
        std::vector<Component*> members;
    };

    static inline World* _current = nullptr;
    static inline int _holdDepth = 0;

    AssetRegistry _assets;
    RoutineScheduler _routines;
    SceneManager _scenes;
    std::vector<WorldService*> _services;
    std::vector<UpdateList> _updateLists;  // by type, in the order each type was first enabled
    std::vector<size_t> _updateListSizes;  // each list's length as the frame's Start began
    std::vector<Component*> _startQueue;   // enabled and not yet started, in enable order
    std::vector<GameObject*> _destroyQueue;
    std::vector<GameObject*> _destroyScratch;
    int64_t _frame = 0;
};

}  // namespace engine
