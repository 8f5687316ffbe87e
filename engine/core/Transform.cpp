#include "engine/core/Transform.h"

#include <algorithm>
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

Transform::~Transform() {
    if (!_onMovedList) return;
    auto& list = MovedList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Transform*>& Transform::MovedList() {
    static std::vector<Transform*> list = [] {
        std::vector<Transform*> reserved;
        reserved.reserve(256);
        return reserved;
    }();
    return list;
}

void Transform::QueueMoved() {
    if (_onMovedList) return;
    _onMovedList = true;
    MovedList().push_back(this);
}

// A watched transform is either fresh or on the moved list, as only a part going from fresh to stale
// queues it: watching starts from a placement worked out in full, since a part left stale would report
// none of its later changes.
void Transform::Watch() {
    ++_watchers;
    if (_stale == 0) return;
    (void)position();
    (void)rotation();
    (void)lossyScale();
}

void Transform::Unwatch() {
    assert(_watchers > 0 && "Unwatch without Watch");
    --_watchers;
}

void Transform::ClearMoved() {
    for (Transform* t : MovedList()) t->_onMovedList = false;
    MovedList().clear();
}

// A part that was fresh and goes stale is a change of world placement: the version moves on and a
// watcher hears of it. One that is stale already was not read since its last change, so nothing kept
// can have been derived from it.
void Transform::Invalidate(uint8_t parts) {
    const uint8_t fresh = parts & static_cast<uint8_t>(~_stale);
    if (fresh == 0) return;
    _stale |= fresh;
    _worldVersion = _nextVersion++;
    if (_watchers > 0) QueueMoved();
    const uint8_t reach = ReachOnChildren(fresh);
    for (const auto& child : _owner->children()) child->transform().Invalidate(reach);
}

// The same arithmetic as composing with the parent's TransformPoint, so kept values equal freshly
// computed ones exactly, whichever parts were asked for first.
void Transform::RefreshPosition() const {
    const GameObject* parentObject = _owner->parent();
    if (parentObject == nullptr) {
        _worldPosition = _localPosition;
    } else {
        const Transform& p = parentObject->transform();
        const Vector3 parentPosition = p.position();
        const Quaternion parentRotation = p.rotation();
        const Vector3 parentScale = p.lossyScale();
        _worldPosition = parentPosition + parentRotation * Vector3::Scale(parentScale, _localPosition);
    }
    _stale &= static_cast<uint8_t>(~kPosition);
}

void Transform::RefreshRotation() const {
    const GameObject* parentObject = _owner->parent();
    _worldRotation =
        parentObject == nullptr ? _localRotation : parentObject->transform().rotation() * _localRotation;
    _stale &= static_cast<uint8_t>(~kRotation);
}

void Transform::RefreshScale() const {
    const GameObject* parentObject = _owner->parent();
    _worldScale = parentObject == nullptr
                      ? _localScale
                      : Vector3::Scale(parentObject->transform().lossyScale(), _localScale);
    _stale &= static_cast<uint8_t>(~kScale);
}

void Transform::SetPosition(Vector3 worldPosition) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(Quaternion worldRotation) {
    const Transform* p = parent();
    SetLocalRotation(p ? p->rotation().Inverse() * worldRotation : worldRotation);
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
    Invalidate(kAll);  // the placement is now relative to another parent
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
        SetLocalScale(Vector3::Scale(worldScale, SafeInverseScale(parentScale)));
    }

    const bool nowActive = self.activeInHierarchy();
    const bool nowLive = self.IsLive();
    if (wasLive && wasActive && !nowActive) World::DeactivateTree(self, false);
    if (nowLive && nowActive && (!wasActive || !wasLive)) World::ActivateTree(self, false);
}

}  // namespace engine
