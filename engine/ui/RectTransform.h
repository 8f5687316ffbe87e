#pragma once

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Affine2D.h"

namespace engine {

// Where a UI object sits on screen: the map from its local space (origin at its pivot, in reference
// pixels before scale and rotation) to reference pixels of the frame, and its layout size.
struct UiFrame {
    Affine2D localToScreen;
    Vector2 size;
    Vector2 pivot{0.5f, 0.5f};

    // The object's rectangle in its local space: its pivot at the origin.
    Rect LocalRect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
    // Its corners on screen: top-left, top-right, bottom-right, bottom-left (before any turn).
    void ScreenCorners(Vector2 (&corners)[4]) const;
    // The upright screen rectangle around those corners.
    Rect ScreenBounds() const;
};

// A UI rectangle laid out inside its parent's rectangle, in reference pixels of the 1920x1080 frame
// with y down: anchor and pivot (0, 0) are the top-left corner, (1, 1) the bottom-right one.
//
// The anchors mark points (or, when they differ, a stretch area) of the parent's rectangle; the size
// is the anchor area plus `sizeDelta`; `anchoredPosition` is the offset of the pivot from the anchor
// reference point (the anchor area's point at this rectangle's pivot). The position lives in the
// object's Transform: its local position is the pivot's offset from the parent's pivot, so tweens and
// code that move the Transform move the widget, and `anchoredPosition` always agrees with it.
// The Transform's local scale (x, y) and rotation turn the rectangle about its pivot; they affect
// drawing and hit-testing but not the layout of the children's anchors. Like every rotation of the
// engine applied in this y-down frame, a positive angle about z turns clockwise on screen.
//
// A Canvas object's rectangle is always the whole frame with its pivot at the centre. An object
// without a RectTransform inside a UI tree acts as a rectangle filling its parent's.
class RectTransform : public Component {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    Vector2 anchoredPosition() const;

    // Setters keep this rectangle's anchored position, and the anchored positions of the children,
    // so a parent that is resized or re-anchored later still carries its children at their anchors.
    void SetAnchorMin(Vector2 value);
    void SetAnchorMax(Vector2 value);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 value);
    void SetSizeDelta(Vector2 value);
    void SetAnchoredPosition(Vector2 value);

    // Re-anchors in one step: anchors, pivot, then position and size relative to the new anchors.
    void SetAnchorsAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);
    void SetAnchorsAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                           Vector2 sizeDelta);
    // Stretches over the whole parent, inset by the given margins.
    void StretchToParent(float left = 0.f, float top = 0.f, float right = 0.f, float bottom = 0.f);
    // Sets sizeDelta so that the rectangle has this size with its current anchors.
    void SetSize(Vector2 size);

    // Distance of the top-left corner from the anchor area's top-left corner, and of the bottom-right
    // corner from the anchor area's bottom-right corner.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);

    // Layout size and the rectangle in local space (pivot at the origin).
    Vector2 size() const { return ResolveFrame().size; }
    Rect rect() const { return ResolveFrame().LocalRect(); }

    // Placement through the parent rectangles up to the canvas.
    UiFrame ResolveFrame() const;
    // The four screen corners, in the order top-left, top-right, bottom-right, bottom-left of the
    // rectangle (after scale and rotation).
    void GetScreenCorners(Vector2 (&corners)[4]) const;
    // The axis-aligned bounds of the rectangle on screen (the rectangle itself when not rotated).
    Rect GetScreenRect() const;
    // Whether a screen point lies on the rectangle (left and top edges inclusive).
    bool ContainsScreenPoint(Vector2 screen) const;
    // A screen point in this rectangle's local space (pivot at the origin); false when the rectangle
    // is scaled to nothing.
    bool ScreenToLocalPoint(Vector2 screen, Vector2& local) const;
    // The same for the parent's local space, in which `transform().localPosition()` is measured.
    bool ScreenToParentPoint(Vector2 screen, Vector2& local) const;

    // On the overlay canvas a widget's world position is its pivot's screen position (x, y, 0).
    Vector3 worldPosition() const;
    // Moves the pivot to this screen position (z is ignored; the local z stays).
    void SetWorldPosition(Vector3 world);

    // The frame of any object in a UI tree (a canvas, a rectangle or a plain object).
    static UiFrame FrameOf(const GameObject& object);
    // The frame of a child given its parent's frame.
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
    // The frame of a canvas: the whole 1920x1080 frame, pivot at the centre.
    static UiFrame CanvasFrame();

private:
    UiFrame ParentFrame() const;
    Vector2 SizeIn(Vector2 parentSize) const;
    Vector2 AnchorReference(Vector2 parentSize, Vector2 parentPivot) const;
    void SetLocalXY(Vector2 local);
    // Runs `change` on the layout fields, keeping the anchored positions of this rectangle and of the
    // children's.
    template <class F>
    void ChangeLayout(F&& change);
    static void KeepChildrenAnchored(GameObject& object, Vector2 oldSize, Vector2 oldPivot, Vector2 newSize,
                                     Vector2 newPivot);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100.f, 100.f};
};

}  // namespace engine
