#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points (reference pixels of the 1920x1080 frame, origin top-left, y down)
// and UI rectangles.
namespace RectTransformUtility {

// The world point on the rectangle's plane under a screen point, as seen by `camera`. On the
// screen-overlay canvas (camera nullptr) the world point is the screen point itself on the plane
// z = 0, and the answer is always true. The canvases are all overlay canvases, so a camera given
// here is not used for the conversion either.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector3& worldPoint);

// The screen point in the rectangle's local space (pivot at the origin, before its scale and rotation);
// false when the rectangle is scaled to nothing.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                        Vector2& localPoint);

// Whether the screen point lies on the rectangle (as drawn: after scale and rotation).
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                  const Camera* camera = nullptr);

}  // namespace RectTransformUtility

}  // namespace engine
