/*
 * Loads and unloads scenes, mostly by queueing operations that Tick carries out later. A load
 * finds the registered builder, runs it on a new scene under a lifecycle hold and then activates
 * the scene; an unload tears down the objects while the scene is still in the loaded list, then
 * frees it. The active scene is a plain pointer into that list, so it is replaced whenever its
 * scene goes.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (_done) {
        callback(*this);
        return;
    }
    _callbacks.push_back(std::move(callback));
}

SceneManager::SceneManager() = default;

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(std::string name, Builder builder) {
    for (auto& entry : _registry) {
        if (entry.name == name) {
            // Replacing the builder in place keeps the entry's position, which is its build index.
            entry.builder = std::move(builder);
            return;
        }
    }
    _registry.push_back({std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const auto& entry : _registry)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool SceneManager::IsRegistered(std::string_view name) const { return FindEntry(name) != nullptr; }

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < _registry.size(); ++i)
        if (_registry[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string* SceneManager::NameOfBuildIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_registry.size())) return nullptr;
    return &_registry[static_cast<size_t>(index)].name;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& scene : _loaded)
        if (scene->name() == name) return scene.get();
    return nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->isLive()) return false;
    for (const auto& loaded : _loaded) {
        if (loaded.get() == scene) {
            _active = scene;
            return true;
        }
    }
    return false;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    if (!FindEntry(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.",
                   name);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // The unloads are queued ahead of the load. With Menu and Hud loaded and Level requested,
        // the next Tick destroys Menu and Hud and moves Level to 0.5; the Tick after that builds
        // Level.
        for (const auto& scene : _loaded) UnloadSceneAsync(scene->name());
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Load;
    op->_sceneName = std::string(name);
    _pending.push_back(op);
    return op;
}

Scene* SceneManager::LoadSceneNow(std::string_view name) {
    const Entry* entry = FindEntry(name);
    if (!entry) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been added to the build settings.",
                   name);
        return nullptr;
    }
    _loaded.push_back(std::make_unique<Scene>(entry->name, BuildIndexOf(name)));
    Scene& scene = *_loaded.back();
    {
        World::LifecycleHold hold;
        if (entry->builder) entry->builder(scene);
    }
    ActivateScene(scene);
    return &scene;
}

// The scene stays loaded until the next Tick, which looks it up by name again; if it is gone by
// then, the operation still completes.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        Log::Error("Scene '{}' can't be unloaded because it is not loaded.", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->_kind = AsyncOperation::Kind::Unload;
    op->_sceneName = std::string(name);
    op->_scene = scene;
    _pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    for (const auto& scene : _loaded)
        if (scene->buildIndex() == buildIndex) return UnloadSceneAsync(scene->name());
    Log::Error("Scene with build index {} can't be unloaded because it is not loaded.", buildIndex);
    return nullptr;
}

void SceneManager::ActivateScene(Scene& scene) {
    // Set before the walk, so that components added to active objects during an Awake are woken at
    // once.
    scene._live = true;
    if (!_active) _active = &scene;
    // Every object's Awake/OnEnable runs now, before any Start (Start runs in the frame step).
    for (size_t i = 0; i < scene._roots.size(); ++i) {
        // Going by index and rereading the size keeps the walk valid when a callback adds a root
        // and the vector reallocates.
        GameObject& root = *scene._roots[i];
        if (root.activeSelf()) World::ActivateTree(root, true);
    }
}

void SceneManager::DestroyScene(Scene& scene) {
    // Destroy() called during the teardown (from OnDisable or OnDestroy) queues nothing of this scene,
    // and what was queued before is forgotten only once no callback of the scene can run any more.
    scene._unloading = true;
    if (World::HasCurrent()) {
        World& world = World::Current();
        for (size_t i = 0; i < scene._roots.size(); ++i) world.TearDownTree(*scene._roots[i], scene._live);
        world.ForgetQueuedIn(scene);
    }
    // The teardown above needs the old live flag, so it is cleared only now.
    scene._live = false;
    scene._roots.clear();
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    // Erasing the entry below destroys the scene, so its address is compared first. The first live
    // scene left, in load order, then becomes active, or none.
    if (_active == &scene) _active = nullptr;
    if (it != _loaded.end()) _loaded.erase(it);
    if (!_active) {
        for (const auto& loaded : _loaded) {
            if (loaded->isLive()) {
                _active = loaded.get();
                break;
            }
        }
    }
}

// A load spends its first Tick at 0.5 and is built in its second, reaching 0.9. If activation is
// allowed it finishes in that same Tick; otherwise the scene is kept and later Ticks only check
// the flag again.
void SceneManager::Tick() {
    // Operations queued by callbacks or builders during this pass lie beyond the count and wait
    // for the next Tick.
    const size_t count = _pending.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<AsyncOperation> op = _pending[i];
        if (op->_done) continue;
        ++op->_framesWaited;
        if (op->_kind == AsyncOperation::Kind::Unload) {
            if (Scene* scene = GetSceneByName(op->_sceneName)) DestroyScene(*scene);
            op->_scene = nullptr;
            op->_progress = 1.f;
            op->_done = true;
        } else {
            if (!op->_scene) {
                if (op->_framesWaited == 1) {
                    op->_progress = 0.5f;
                    continue;
                }
                // The name was checked when the load was queued, and entries are never removed
                // from the registry, so the lookup succeeds.
                const Entry* entry = FindEntry(op->_sceneName);
                _loaded.push_back(std::make_unique<Scene>(entry->name, BuildIndexOf(entry->name)));
                op->_scene = _loaded.back().get();
                {
                    World::LifecycleHold hold;
                    if (entry->builder) entry->builder(*op->_scene);
                }
                op->_progress = 0.9f;
            }
            if (!op->allowSceneActivation) continue;
            ActivateScene(*op->_scene);
            op->_progress = 1.f;
            op->_done = true;
        }
        // The operation is already marked done, so a callback that calls OnCompleted has its
        // function run at once instead of growing this list.
        auto callbacks = std::move(op->_callbacks);
        op->_callbacks.clear();
        for (auto& callback : callbacks) callback(*op);
    }
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(), [](const auto& op) { return op->_done; }),
                   _pending.end());
}

// Operations still pending are dropped without completing, and their callbacks are not called.
// Scenes go from last loaded to first, each DestroyScene shortening the list.
void SceneManager::UnloadAll() {
    _pending.clear();
    while (!_loaded.empty()) DestroyScene(*_loaded.back());
    _active = nullptr;
}

}  // namespace engine
