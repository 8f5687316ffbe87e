/*
 * Builds and searches the tree of scene objects and decides when a component's lifecycle calls may
 * run. An object owns its children and components, while its parent and scene are plain back
 * pointers. Adding a component or changing the active flag leads to lifecycle calls at once only
 * if the scene is live and no lifecycle hold is in force. A template takes such a hold to build a
 * whole object first and activates it afterwards.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t NextObjectId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

GameObject::GameObject(std::string objectName, Scene* scene)
    : name(std::move(objectName)), _transform(*this), _scene(scene), _id(NextObjectId()) {}

GameObject::~GameObject() {
    // Children first, then components in reverse order of adding.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

GameObject& GameObject::root() {
    GameObject* object = this;
    while (object->_parent) object = object->_parent;
    return *object;
}

GameObject& GameObject::CreateChild(std::string childName) {
    auto child = std::make_unique<GameObject>(std::move(childName), _scene);
    child->_parent = this;
    GameObject& ref = *child;
    _children.push_back(std::move(child));
    return ref;
}

bool GameObject::IsLive() const { return _scene && _scene->isLive(); }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* object = this; object; object = object->_parent)
        if (!object->_activeSelf) return false;
    return true;
}

uint32_t component_detail::NewTypeIndex() {
    static uint32_t next = 0;
    return next++;
}

void GameObject::SetComponentType(Component& component, uint32_t typeIndex) {
    component._typeIndex = typeIndex;
}

// The owner is set and the component stored before Awake, so Awake can already reach its object
// and the components beside it.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref._gameObject = this;
    _components.push_back(std::move(component));
    if (World::lifecycleHeld() || !IsLive() || !activeInHierarchy()) return;
    ref._awoken = true;
    ref.Awake();
    // Awake may itself disable the component, deactivate the object or cause OnEnable to run, so
    // the state is read afresh here.
    if (ref._enabled && !ref._enabledCalled && activeInHierarchy() && !ref._destroyed) ref.RunOnEnable();
}

void GameObject::SetActive(bool value) {
    if (value == _activeSelf) return;
    const bool wasActive = activeInHierarchy();
    _activeSelf = value;
    const bool nowActive = activeInHierarchy();
    // Only a change of the effective state goes further: under an inactive parent the flag flips,
    // both readings are false and nothing is called.
    if (wasActive == nowActive || !IsLive() || World::lifecycleHeld()) return;
    if (nowActive)
        World::ActivateTree(*this, true);
    else
        World::DeactivateTree(*this, true);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

// Takes one name per round: "Arm/Hand" finds child Arm, then Hand below it; an empty path gives
// this object itself. Only the first child with a matching name is entered, so a later sibling of
// that name is not tried.
GameObject* GameObject::Find(std::string_view path) {
    GameObject* current = this;
    while (!path.empty() && current) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        GameObject* next = nullptr;
        for (auto& child : current->_children) {
            if (child->name == part) {
                next = child.get();
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return current;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* object = _parent; object; object = object->_parent)
        path = object->name + "/" + path;
    return path;
}

void Destroy(GameObject& object) { World::Current().DestroyLater(object); }

GameObject& ObjectTemplate::Instantiate(Vector3 position, Quaternion rotation, Scene* scene) const {
    if (!scene) scene = World::Current().scenes().GetActiveScene();
    assert(scene && "instantiating needs a scene");
    GameObject* created = nullptr;
    {
        // The hold has to end before ActivateTree below: until then the builder's AddComponent
        // calls only attach.
        World::LifecycleHold hold;
        GameObject& object = scene->CreateObject(_name);
        object.transform().SetPosition(position);
        object.transform().SetRotation(rotation);
        if (_builder) _builder(object);
        created = &object;
    }
    if (created->IsLive() && created->activeInHierarchy()) World::ActivateTree(*created, true);
    return *created;
}

}  // namespace engine
