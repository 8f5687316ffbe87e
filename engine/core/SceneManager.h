#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Progress and completion of one scene load or unload.
class AsyncOperation {
public:
    float progress() const { return _progress; }
    bool isDone() const { return _done; }
    // While false a load stops at progress 0.9 and the scene stays inactive.
    bool allowSceneActivation = true;
    Scene* scene() const { return _scene; }
    // Called on the main thread when the operation completes (at once if it already has).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    enum class Kind { Load, Unload };
    Kind _kind = Kind::Load;
    std::string _sceneName;
    Scene* _scene = nullptr;
    float _progress = 0.f;
    bool _done = false;
    int _framesWaited = 0;
    std::vector<std::function<void(AsyncOperation&)>> _callbacks;
};

enum class LoadSceneMode { Single, Additive };

// Scenes registered by name, with a build index in registration order. A registered scene is built
// by its builder function when it loads.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();

    void Register(std::string name, Builder builder);
    bool IsRegistered(std::string_view name) const;
    int BuildIndexOf(std::string_view name) const;  // -1 when unknown
    const std::string* NameOfBuildIndex(int index) const;
    int sceneCountInBuildSettings() const { return static_cast<int>(_registry.size()); }

    // Starts an additive load. Loading takes at least two frames. An unknown name logs an error
    // and returns nullptr; nothing else happens.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    // Builds and activates a scene at once (used for the first scene of a run and in tests).
    Scene* LoadSceneNow(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);

    Scene* GetActiveScene() const { return _active; }
    bool SetActiveScene(Scene* scene);
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return _loaded; }

    // One frame step of pending loads and unloads (the frame loop calls it).
    void Tick();
    // Unloads everything at once (end of a run, tests).
    void UnloadAll();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    const Entry* FindEntry(std::string_view name) const;
    void ActivateScene(Scene& scene);
    void DestroyScene(Scene& scene);

    std::vector<Entry> _registry;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::vector<std::shared_ptr<AsyncOperation>> _pending;
    Scene* _active = nullptr;
};

}  // namespace engine
