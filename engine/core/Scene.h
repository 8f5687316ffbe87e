#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// A loaded scene: it owns its root objects. A scene becomes live when it is activated; objects
// built before that get their Awake/OnEnable all together at activation, before any Start.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return _name; }
    int buildIndex() const { return _buildIndex; }
    bool isLive() const { return _live; }

    GameObject& CreateObject(std::string name);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return _roots; }

    // "Root/Child/Grandchild" within this scene, or nullptr.
    GameObject* Find(std::string_view path) const;
    // Every object (active or not) with this exact name, depth first.
    void FindAllNamed(std::string_view name, std::vector<GameObject*>& out) const;

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class World;

    std::string _name;
    int _buildIndex;
    bool _live = false;
    bool _unloading = false;  // its teardown has begun: nothing of it is queued for destroy any more
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace engine
