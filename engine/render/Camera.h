#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"

namespace engine {

// A perspective camera at its object's world placement, looking along the object's forward (+z),
// y up, left-handed, seeing the 1920x1080 reference frame (aspect 16:9).
//
// Screen points are reference pixels, origin at the top-left corner, y down.
class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    // Shown where no sky material is set.
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.f};
    // Cameras are candidates for main() unless this is cleared.
    bool isMainCamera = true;

    // The first enabled camera on an active object with isMainCamera set, in the order they were
    // enabled; null when there is none.
    static Camera* main();
    // Every enabled camera on an active object, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    // x, y: the reference-pixel point the world point projects to; z: its depth along the
    // camera's forward axis (negative behind the camera, where x and y are mirrored).
    Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The inverse: the world point seen at screen (x, y) at depth z along the forward axis.
    Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    // The ray through a screen point, starting on the near plane, with a unit direction.
    Ray ScreenPointToRay(Vector2 screenPoint) const;

    // The point in the camera's own axes (x right, y up, z forward).
    Vector3 WorldToViewPoint(Vector3 worldPoint) const;
    // A point in the camera's axes to reference pixels and depth (the inverse of ScreenToViewPoint).
    Vector3 ViewToScreenPoint(Vector3 viewPoint) const;
    Vector3 ScreenToViewPoint(Vector3 screenPoint) const;

    // Half-extents of the view at depth 1: tan(fov / 2) * aspect and tan(fov / 2).
    Vector2 TanHalfExtents() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
