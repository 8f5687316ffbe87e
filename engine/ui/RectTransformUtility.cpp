/*
 * Answers screen-to-rectangle questions by handing the local-point and containment checks to the
 * RectTransform itself, while the world-point conversion uses nothing but the screen point.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

bool ScreenPointToWorldPointInRectangle(const RectTransform&, Vector2 screenPoint, const Camera*,
                                        Vector3& worldPoint) {
    // A point at (960, 540) gives (960, 540, 0), even outside the rectangle.
    worldPoint = {screenPoint.x, screenPoint.y, 0.f};
    return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera*,
                                        Vector2& localPoint) {
    return rect.ScreenToLocalPoint(screenPoint, localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera*) {
    return rect.ContainsScreenPoint(screenPoint);
}

}  // namespace engine::RectTransformUtility
