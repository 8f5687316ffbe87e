#pragma once

#include <functional>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenService.h"

// Tweens of transforms and of any float, Vector2, Vector3 or Color value. Each returns a handle
// to a new tween on the current tween service (a dead handle, with an error in the log, when
// there is none). The start value is read when the tween starts: at its first update, or when
// its delay is over. Every tween belongs to the object it animates (the transform's object, or
// `target` for generic tweens) and dies with it.
namespace engine {

// World position to `world`.
Tween DoMove(Transform& transform, Vector3 world, float duration);
// Local position to `local`.
Tween DoLocalMove(Transform& transform, Vector3 local, float duration);
// World height to `worldY`; x and z stay free for others to move.
Tween DoMoveY(Transform& transform, float worldY, float duration);
// Local scale to (uniform, uniform, uniform).
Tween DoScale(Transform& transform, float uniform, float duration);
Tween DoScale(Transform& transform, Vector3 scale, float duration);
// Local rotation to the rotation with these Euler angles, along the shortest path.
Tween DoLocalRotate(Transform& transform, Vector3 eulerDegrees, float duration);
Tween DoLocalRotateQuaternion(Transform& transform, Quaternion rotation, float duration);
// World rotation to the rotation with these Euler angles, along the shortest path.
Tween DoRotate(Transform& transform, Vector3 worldEulerDegrees, float duration);
// Turns by `relativeDegrees` about the object's own z axis. With incremental loops each loop turns
// that much more, so a forever loop spins steadily.
Tween DoLocalRotateAroundZ(Transform& transform, float relativeDegrees, float duration);

namespace tween_detail {
template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> ||
                                   std::is_same_v<T, Vector3> || std::is_same_v<T, Color>;
}  // namespace tween_detail

// The value that `get` reads and `set` writes, to `end`. T (float, Vector2, Vector3 or Color) is
// taken from `end`, so plain lambdas serve as getter and setter.
template <class T>
Tween To(GameObject& target, std::type_identity_t<std::function<T()>> get,
         std::type_identity_t<std::function<void(const T&)>> set, T end, float duration) {
    static_assert(tween_detail::kTweenable<T>, "To<T> tweens float, Vector2, Vector3 or Color");
    TweenService* service = TweenService::CurrentOrReport();
    if (service == nullptr) return {};
    return service->CreateValueTween(target, TweenAccess<T>{std::move(get), std::move(set)},
                                     tween_detail::Pack(end), duration, false);
}

// A blendable colour tween from the colour at its start to `end`. Each step it adds only the change
// of its own value since its previous step to the current colour, so several blendable tweens
// on one colour add up instead of overriding each other. With SetRelative() `end` is the change.
Tween BlendableTo(GameObject& target, std::function<Color()> get, std::function<void(const Color&)> set,
                  Color end, float duration);

}  // namespace engine
