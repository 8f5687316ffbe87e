#include "engine/core/Transform.h"

#include <cassert>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

namespace {
Vector3 SafeInverseScale(Vector3 s) {
    auto inv = [](float v) { return v == 0.f ? 0.f : 1.f / v; };
    return {inv(s.x), inv(s.y), inv(s.z)};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = _owner->parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* p = parent();
    _localPosition = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    SetLocalRotation(p ? p->rotation().Inverse() * worldRotation : worldRotation);
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), _localScale) : _localScale;
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self) translation = rotation() * translation;
    SetPosition(position() + translation);
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self)
        SetLocalRotation(_localRotation * delta);
    else
        SetRotation(delta * rotation());
}

Vector3 Transform::TransformPoint(Vector3 localPoint) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), localPoint);
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    return Vector3::Scale(SafeInverseScale(lossyScale()), rotation().Inverse() * (worldPoint - position()));
}


Transform& Transform::root() { return _owner->root().transform(); }

size_t Transform::childCount() const { return _owner->children().size(); }

Transform& Transform::GetChild(size_t index) const {
    assert(index < _owner->children().size());
    return _owner->children()[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* found = _owner->Find(path);
    return found ? &found->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = *_owner;
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == self._parent) return;
    for (GameObject* p = target; p; p = p->_parent)
        assert(p != &self && "an object cannot become its own descendant");

    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = self.activeInHierarchy();
    const bool wasLive = self.IsLive();

    // Take ownership out of the old container.
    std::unique_ptr<GameObject> owned;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == &self) {
                owned = std::move(*it);
                list.erase(it);
                return;
            }
        }
    };
    if (self._parent)
        take(self._parent->_children);
    else if (self._scene)
        take(self._scene->_roots);
    assert(owned && "object not found in its owner");

    self._parent = target;
    if (target) {
        self.SetSceneRecursive(target->_scene);
        target->_children.push_back(std::move(owned));
    } else {
        Scene* scene = self._scene;
        if (!scene) scene = World::Current().scenes().GetActiveScene();
        self.SetSceneRecursive(scene);
        scene->_roots.push_back(std::move(owned));
    }

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 parentScale = target ? target->transform().lossyScale() : Vector3::One();
        _localScale = Vector3::Scale(worldScale, SafeInverseScale(parentScale));
    }

    const bool nowActive = self.activeInHierarchy();
    const bool nowLive = self.IsLive();
    if (wasLive && wasActive && !nowActive) World::DeactivateTree(self, false);
    if (nowLive && nowActive && (!wasActive || !wasLive)) World::ActivateTree(self, false);
}

}  // namespace engine
