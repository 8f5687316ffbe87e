#pragma once

#include <cstddef>
#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Placement of a scene object relative to its parent (or to the world for a root object).
// World values are computed through the parent chain on demand.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    Vector3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) { _localPosition = position; }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) { _localRotation = rotation.Normalized(); }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) { _localScale = scale; }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }

    // Moves by `translation`, given in this object's own axes (Self) or in world axes.
    void Translate(Vector3 translation, Space relativeTo = Space::Self);
    // Rotates by Euler angles in own axes (Self) or world axes.
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }

    Transform* parent() const;
    // Re-parents this object; with worldPositionStays its world placement is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    size_t childCount() const;
    Transform& GetChild(size_t index) const;
    // Finds a descendant by a "Child/Grandchild" path.
    Transform* Find(std::string_view path) const;

private:
    GameObject* _owner;
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1.f, 1.f, 1.f};
};

}  // namespace engine
