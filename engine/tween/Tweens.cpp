/*
 * Turns each tween request into one call on the current tween service. The transform functions
 * name a kind, convert the target value to the form that kind takes and go through one of two
 * local helpers, one for packed values and one for quaternions. The blendable colour tween calls
 * the service directly because it works through a getter and setter. Nothing is stored here; the
 * returned handle is the caller's only link to the tween.
 */
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

using Kind = TweenService::Kind;

// The service is looked up on every call, so no pointer to it can go stale between calls. Without
// one the result is a default Tween.
Tween TransformTween(Kind kind, Transform& transform, TweenValue end, float duration) {
    TweenService* service = TweenService::CurrentOrReport();
    return service != nullptr ? service->CreateTransformTween(kind, transform, end, duration) : Tween{};
}

Tween RotationTween(Kind kind, Transform& transform, Quaternion end, float duration) {
    TweenService* service = TweenService::CurrentOrReport();
    return service != nullptr ? service->CreateRotationTween(kind, transform, end, duration) : Tween{};
}

}  // namespace

Tween DoMove(Transform& transform, Vector3 world, float duration) {
    return TransformTween(Kind::Move, transform, tween_detail::Pack(world), duration);
}

Tween DoLocalMove(Transform& transform, Vector3 local, float duration) {
    return TransformTween(Kind::LocalMove, transform, tween_detail::Pack(local), duration);
}

Tween DoMoveY(Transform& transform, float worldY, float duration) {
    return TransformTween(Kind::MoveY, transform, tween_detail::Pack(worldY), duration);
}

// The Vector3 argument selects the other overload, so this does not call itself: a uniform 2
// becomes a tween to (2, 2, 2).
Tween DoScale(Transform& transform, float uniform, float duration) {
    return DoScale(transform, Vector3{uniform, uniform, uniform}, duration);
}

Tween DoScale(Transform& transform, Vector3 scale, float duration) {
    return TransformTween(Kind::LocalScale, transform, tween_detail::Pack(scale), duration);
}

// The angles become a quaternion before the tween exists, so whole turns are lost: 370 degrees
// about one axis gives the same target as 10.
Tween DoLocalRotate(Transform& transform, Vector3 eulerDegrees, float duration) {
    return RotationTween(Kind::LocalRotation, transform, Quaternion::Euler(eulerDegrees), duration);
}

Tween DoLocalRotateQuaternion(Transform& transform, Quaternion rotation, float duration) {
    return RotationTween(Kind::LocalRotation, transform, rotation, duration);
}

Tween DoRotate(Transform& transform, Vector3 worldEulerDegrees, float duration) {
    return RotationTween(Kind::Rotation, transform, Quaternion::Euler(worldEulerDegrees), duration);
}

// The angle stays a plain float instead of becoming a quaternion, so a full turn survives: 360
// reaches the service as 360, whereas a quaternion for it would equal no turn at all.
Tween DoLocalRotateAroundZ(Transform& transform, float relativeDegrees, float duration) {
    return TransformTween(Kind::LocalAxisZ, transform, tween_detail::Pack(relativeDegrees), duration);
}

// The final `true` is what sets this apart from To<Color>, which passes `false` to the same
// service call.
Tween BlendableTo(GameObject& target, std::function<Color()> get, std::function<void(const Color&)> set,
                  Color end, float duration) {
    TweenService* service = TweenService::CurrentOrReport();
    if (service == nullptr) return {};
    return service->CreateValueTween(target, TweenAccess<Color>{std::move(get), std::move(set)},
                                     tween_detail::Pack(end), duration, true);
}

}  // namespace engine
