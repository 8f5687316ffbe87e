/*
 * Keeps a scene's root objects and searches their trees by path or by name. New roots are only
 * stored here, with no lifecycle call; SceneManager makes the scene live and activates them.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    while (!_roots.empty()) _roots.pop_back();
}

GameObject& Scene::CreateObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name), this);
    GameObject& ref = *object;
    _roots.push_back(std::move(object));
    return ref;
}

GameObject* Scene::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (const auto& root : _roots) {
        if (root->name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        // Roots may share a name, so a failed search below one goes on to the next root of that
        // name.
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

namespace {
void CollectNamed(GameObject& object, std::string_view name, std::vector<GameObject*>& out) {
    if (object.name == name) out.push_back(&object);
    for (const auto& child : object.children()) CollectNamed(*child, name, out);
}
}  // namespace

// Matches are appended; what out already holds stays.
void Scene::FindAllNamed(std::string_view name, std::vector<GameObject*>& out) const {
    for (const auto& root : _roots) CollectNamed(*root, name, out);
}

}  // namespace engine
