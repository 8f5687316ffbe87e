#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A component seen as a T (a type derived from Component, or an interface it may implement), or
// null: what dynamic_cast gives, remembered for each pair of component type and T (Component.h).
template <typename T>
T* ComponentCast(Component* component);

namespace component_detail {
// A small number for each component type, handed out as the type is first added to an object.
uint32_t NewTypeIndex();
template <typename T>
uint32_t TypeIndex() {
    static const uint32_t index = NewTypeIndex();
    return index;
}
}  // namespace component_detail

// A scene object: a name, a transform, components and children, all owned by it.
class GameObject {
public:
    GameObject(std::string name, Scene* scene);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    int layer = 0;

    uint64_t id() const { return _id; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    Scene* scene() const { return _scene; }
    GameObject* parent() const { return _parent; }
    GameObject& root();
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }

    // Creates a child object (local placement at the origin of this object).
    GameObject& CreateChild(std::string childName);

    // Adds a component. On a live, active object its Awake and OnEnable run at once.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        SetComponentType(ref, component_detail::TypeIndex<T>());
        AttachComponent(std::move(component));
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : _components)
            if (auto* typed = ComponentCast<T>(component.get())) return typed;
        return nullptr;
    }

    // First component of type T on this object or a descendant (active ones only unless asked).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& child : _children)
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }

    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& component : _components)
            if (auto* typed = ComponentCast<T>(component.get())) out.push_back(typed);
        for (const auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Activating an already active object changes nothing and calls nothing.
    void SetActive(bool value);
    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    bool isPendingDestroy() const { return _pendingDestroy; }
    // True once the object's scene has been activated (objects being built are not live yet).
    bool IsLive() const;

    // "Child/Grandchild" below this object.
    GameObject* Find(std::string_view path);
    // "Root/Child" of this object, from its scene root.
    std::string Path() const;

private:
    friend class Transform;
    friend class Scene;
    friend class World;
    friend class SceneManager;

    void AttachComponent(std::unique_ptr<Component> component);
    static void SetComponentType(Component& component, uint32_t typeIndex);
    void SetSceneRecursive(Scene* scene);

    Transform _transform;
    Scene* _scene;
    GameObject* _parent = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    uint64_t _id;
    bool _activeSelf = true;
    bool _pendingDestroy = false;
};

// Destroys the object (and its children) at the end of the frame.
void Destroy(GameObject& object);

// A creatable object description: a builder that fills in a new object. Instantiating it any
// number of times gives independent objects.
class ObjectTemplate {
public:
    using Builder = std::function<void(GameObject&)>;
    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder builder)
        : _name(std::move(name)), _builder(std::move(builder)) {}
    const std::string& name() const { return _name; }
    explicit operator bool() const { return static_cast<bool>(_builder); }

    // Creates a new root object in `scene` (the active scene when null) at the given world placement;
    // every component's Awake/OnEnable runs after the whole object is built.
    GameObject& Instantiate(Vector3 position, Quaternion rotation, Scene* scene = nullptr) const;

private:
    std::string _name;
    Builder _builder;
};

}  // namespace engine
