/*
 * Converts points between world, view and screen space for a perspective camera, and keeps the
 * list of enabled cameras. World points pass through view space, where the camera looks along +z,
 * on their way to the screen, and the way back undoes the same steps. Screen positions count in
 * reference-frame units with y growing downward, and their z carries the view depth.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/ReferenceFrame.h"

namespace engine {

namespace {

std::vector<Camera*>& CameraRegistry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

constexpr float kHalfWidth = kReferenceWidth * 0.5f;
constexpr float kHalfHeight = kReferenceHeight * 0.5f;

}  // namespace

Camera* Camera::main() {
    for (Camera* camera : CameraRegistry())
        if (camera->isMainCamera) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return CameraRegistry(); }

// Takes the pointer out of the registry even if OnDisable has not run before; a repeat removes
// nothing.
Camera::~Camera() { Camera::OnDisable(); }

void Camera::OnEnable() {
    auto& cameras = CameraRegistry();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() {
    auto& cameras = CameraRegistry();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Vector2 Camera::TanHalfExtents() const {
    // Zero would give extents of zero, by which ViewToScreenPoint divides, and the tangent has no
    // finite value at 180 degrees.
    const float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.f);
    const float tanHalf = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    return Vector2{tanHalf * kReferenceAspect, tanHalf};
}

Vector3 Camera::WorldToViewPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    return t.rotation().Inverse() * (worldPoint - t.position());
}

Vector3 Camera::ViewToScreenPoint(Vector3 viewPoint) const {
    const Vector2 extents = TanHalfExtents();
    const float z = viewPoint.z;
    // A point on the camera's own plane has no projection; keep it finite.
    const float depth = std::fabs(z) < 1e-6f ? (z < 0.f ? -1e-6f : 1e-6f) : z;
    const float ndcX = viewPoint.x / (depth * extents.x);
    const float ndcY = viewPoint.y / (depth * extents.y);
    // y is flipped: ndcY 1, the top edge, gives 0 and ndcY -1 gives the full height.
    return Vector3{kHalfWidth + ndcX * kHalfWidth, kHalfHeight - ndcY * kHalfHeight, z};
}

Vector3 Camera::ScreenToViewPoint(Vector3 screenPoint) const {
    const Vector2 extents = TanHalfExtents();
    const float ndcX = (screenPoint.x - kHalfWidth) / kHalfWidth;
    const float ndcY = (kHalfHeight - screenPoint.y) / kHalfHeight;
    return Vector3{ndcX * extents.x * screenPoint.z, ndcY * extents.y * screenPoint.z, screenPoint.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    return ViewToScreenPoint(WorldToViewPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ScreenToViewPoint(screenPoint);
}

Ray Camera::ScreenPointToRay(Vector2 screenPoint) const {
    const Transform& t = transform();
    const Quaternion rotation = t.rotation();
    const Vector3 atUnitDepth = ScreenToViewPoint(Vector3{screenPoint.x, screenPoint.y, 1.f});
    Ray ray;
    // atUnitDepth has z = 1, so scaling it before normalising puts the origin on the near plane.
    ray.origin = t.position() + rotation * (atUnitDepth * nearClipPlane);
    ray.direction = (rotation * atUnitDepth).Normalized();
    return ray;
}

}  // namespace engine
