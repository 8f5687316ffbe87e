#pragma once

#include <cstdint>
#include <memory>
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
    Devices,      // read devices (backend)
    InputActions, // input actions turn device state into callbacks
    UiEvents,     // pointer events reach widgets
    Tweens,       // tweens advance (after routines and delayed calls)
    LateUpdate,   // after destroys: bookkeeping of services
    Draw,         // the frame is drawn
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
    void CollectComponents(GameObject& object);
    void FlushDestroys();

    static inline World* _current = nullptr;
    static inline int _holdDepth = 0;

    AssetRegistry _assets;
    RoutineScheduler _routines;
    SceneManager _scenes;
    std::vector<WorldService*> _services;
    std::vector<Component*> _frameComponents;  // reused every frame: no allocation once warm
    std::vector<GameObject*> _destroyQueue;
    std::vector<GameObject*> _destroyScratch;
    int64_t _frame = 0;
};

}  // namespace engine
