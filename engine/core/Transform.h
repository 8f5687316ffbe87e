#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;

enum class Space { Self, World };

// Placement of a scene object relative to its parent (or to the world for a root object).
// World values are kept: a change of local placement, or a new parent, marks this transform and
// every one below it stale, and each is worked out again from its parent when next asked for.
// Position, rotation and scale go stale apart, as far as a change can reach them: a turn leaves the
// transform's own world position and scale alone and every scale below it, so a swaying object's own
// world turn, or a child's world position alone, is worked out without the rest.
class Transform {
public:
    explicit Transform(GameObject& owner) : _owner(&owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_owner; }

    Vector3 localPosition() const { return _localPosition; }
    // Setting the value a transform already holds (bit for bit) changes nothing and marks nothing stale.
    void SetLocalPosition(Vector3 position) {
        if (SameBits(position, _localPosition)) return;
        _localPosition = position;
        Invalidate(kPosition);
    }
    Quaternion localRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        const Quaternion normalized = rotation.Normalized();
        if (SameBits(normalized, _localRotation)) return;
        _localRotation = normalized;
        Invalidate(kRotation);
    }
    Vector3 localScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        if (SameBits(scale, _localScale)) return;
        _localScale = scale;
        Invalidate(kScale);
    }
    Vector3 localEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const {
        if (_stale & kPosition) RefreshPosition();
        return _worldPosition;
    }
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const {
        if (_stale & kRotation) RefreshRotation();
        return _worldRotation;
    }
    void SetRotation(Quaternion worldRotation);
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 lossyScale() const {
        if (_stale & kScale) RefreshScale();
        return _worldScale;
    }

    // Changes whenever this transform's world placement may have changed (its own change or an
    // ancestor's), so a cache of something derived from it can tell whether it still holds.
    uint64_t worldVersion() const { return _worldVersion; }

    // Watching (counted): while watched, this transform's first change of world placement after it
    // was last taken off the moved list puts it on that list, once. A cache of many transforms (the
    // physics world's boxes) reads the list instead of looking at every transform it keeps.
    void Watch();
    void Unwatch();
    static const std::vector<Transform*>& moved() { return MovedList(); }
    // Empties the moved list; its transforms are reported again on their next change.
    static void ClearMoved();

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
    template <typename T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // The parts of the world placement that can be stale.
    static constexpr uint8_t kPosition = 1;
    static constexpr uint8_t kRotation = 2;
    static constexpr uint8_t kScale = 4;
    static constexpr uint8_t kAll = kPosition | kRotation | kScale;
    // What of a child's world placement a change of the parts `parts` of its parent's reaches: any
    // change moves it; a turn turns it; a scale scales it.
    static constexpr uint8_t ReachOnChildren(uint8_t parts) {
        return static_cast<uint8_t>((parts != 0 ? kPosition : 0) | (parts & (kRotation | kScale)));
    }
    // Marks the parts `parts` of this transform stale and what they reach below it. Each child is at
    // least as stale as its parent's stale parts reach (a part is worked out only after what it reads
    // of the parent's), so the walk stops where nothing new goes stale.
    void Invalidate(uint8_t parts);
    // Each works its part out again from the parent's, after bringing those up to date.
    void RefreshPosition() const;
    void RefreshRotation() const;
    void RefreshScale() const;
    void QueueMoved();
    static std::vector<Transform*>& MovedList();

    static inline uint64_t _nextVersion = 1;

    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1.f, 1.f, 1.f};
    mutable Vector3 _worldPosition{};
    mutable Quaternion _worldRotation{};
    mutable Vector3 _worldScale{1.f, 1.f, 1.f};
    // What marking stale reads and writes comes last, next to the owner's parent and children, so
    // the walk down a moved object's tree touches as little memory as it can.
    uint32_t _watchers = 0;
    mutable uint8_t _stale = kAll;  // the stale parts
    bool _onMovedList = false;
    uint64_t _worldVersion = _nextVersion++;
    GameObject* _owner;
};

}  // namespace engine
