/*
 * Works out where UI rectangles sit and rewrites their positions when the layout changes. A frame
 * is resolved afresh on each request by climbing the parents to a canvas or the root and combining
 * the placements on the way back down. The anchored position is not stored either: it is the
 * Transform's local position less the anchor reference point. A change to anchors, pivot or size
 * therefore goes through ChangeLayout, which rewrites the local position and those of the
 * descendants it affects.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// The object's own placement in its parent's local space: translate to its local position, then turn
// and scale about the pivot, exactly as its Transform does.
Affine2D LocalPlacement(const Transform& transform) {
    const Quaternion rotation = transform.localRotation();
    const Vector3 scale = transform.localScale();
    Affine2D placement;
    // Dropping z flattens a turn in depth onto the screen: 60 degrees about y halves the drawn
    // width.
    placement.xAxis = XY(rotation * Vector3{scale.x, 0.f, 0.f});
    placement.yAxis = XY(rotation * Vector3{0.f, scale.y, 0.f});
    placement.translation = XY(transform.localPosition());
    return placement;
}

// Finds the reference point in the parent's local space, whose origin is the parent's pivot. In a
// 200 by 100 parent with a central pivot, both anchors at (1, 0) give (100, -50), the top-right
// corner. When the anchors coincide, this rectangle's own pivot makes no difference.
Vector2 AnchorReferenceOf(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 parentSize,
                          Vector2 parentPivot) {
    const Vector2 parentMin{-parentPivot.x * parentSize.x, -parentPivot.y * parentSize.y};
    const Vector2 areaMin = parentMin + Vector2::Scale(anchorMin, parentSize);
    const Vector2 areaMax = parentMin + Vector2::Scale(anchorMax, parentSize);
    return areaMin + Vector2::Scale(areaMax - areaMin, pivot);
}

}  // namespace

UiFrame RectTransform::CanvasFrame() {
    UiFrame frame;
    // Local (0, 0) is the pivot, so it has to land in the middle of the frame.
    frame.localToScreen = Affine2D::Translation(Canvas::kReferenceSize * 0.5f);
    frame.size = Canvas::kReferenceSize;
    frame.pivot = {0.5f, 0.5f};
    return frame;
}

UiFrame RectTransform::ChildFrame(const UiFrame& parent, const GameObject& child) {
    // A canvas starts over from the full frame, so a nested one ignores its parents' placement.
    if (child.GetComponent<Canvas>() != nullptr) return CanvasFrame();
    UiFrame frame;
    frame.localToScreen = parent.localToScreen * LocalPlacement(child.transform());
    if (const auto* rect = child.GetComponent<RectTransform>()) {
        frame.size = rect->SizeIn(parent.size);
        frame.pivot = rect->_pivot;
    } else {
        frame.size = parent.size;
        frame.pivot = parent.pivot;
    }
    return frame;
}

// Climbs to the nearest canvas, so the cost grows with depth. A root without a canvas is placed as
// if it stood directly in one.
UiFrame RectTransform::FrameOf(const GameObject& object) {
    if (object.GetComponent<Canvas>() != nullptr) return CanvasFrame();
    const GameObject* parent = object.parent();
    return ChildFrame(parent ? FrameOf(*parent) : CanvasFrame(), object);
}

UiFrame RectTransform::ResolveFrame() const { return FrameOf(gameObject()); }

UiFrame RectTransform::ParentFrame() const {
    const GameObject* parent = gameObject().parent();
    return parent ? FrameOf(*parent) : CanvasFrame();
}

// With anchors 0 to 1 in a parent 200 wide, a sizeDelta of -20 gives 180; with coinciding anchors,
// sizeDelta is the size itself.
Vector2 RectTransform::SizeIn(Vector2 parentSize) const {
    return Vector2::Scale(_anchorMax - _anchorMin, parentSize) + _sizeDelta;
}

Vector2 RectTransform::AnchorReference(Vector2 parentSize, Vector2 parentPivot) const {
    return AnchorReferenceOf(_anchorMin, _anchorMax, _pivot, parentSize, parentPivot);
}

void RectTransform::SetLocalXY(Vector2 local) {
    const Vector3 current = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, current.z});
}

Vector2 RectTransform::anchoredPosition() const {
    const UiFrame parent = ParentFrame();
    return XY(transform().localPosition()) - AnchorReference(parent.size, parent.pivot);
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
    const UiFrame parent = ParentFrame();
    SetLocalXY(AnchorReference(parent.size, parent.pivot) + value);
}

template <class F>
void RectTransform::ChangeLayout(F&& change) {
    // The position and old size must be read before the change, since both depend on the fields it
    // alters. The parent's frame does not, so one copy serves before and after. Moving both x
    // anchors from 0.5 to 0 in a centred parent 200 wide, with an anchored x of 10, takes the
    // local x from 10 to -100 + 10 = -90.
    const UiFrame parent = ParentFrame();
    const Vector2 position = XY(transform().localPosition()) - AnchorReference(parent.size, parent.pivot);
    const Vector2 oldSize = SizeIn(parent.size);
    const Vector2 oldPivot = _pivot;
    change();
    SetLocalXY(AnchorReference(parent.size, parent.pivot) + position);
    const Vector2 newSize = SizeIn(parent.size);
    // Children are placed from this rectangle's size and pivot, so they need rewriting only when
    // one of those differs.
    if (!(oldSize == newSize) || !(oldPivot == _pivot))
        KeepChildrenAnchored(gameObject(), oldSize, oldPivot, newSize, _pivot);
}

// Reads each child's anchored position against the old rectangle and restores it against the new
// one. When a centred parent grows from 200 to 300 wide, a child anchored at its right edge with
// local x 90 has an anchored x of -10 and moves to 150 - 10 = 140.
void RectTransform::KeepChildrenAnchored(GameObject& object, Vector2 oldSize, Vector2 oldPivot,
                                         Vector2 newSize, Vector2 newPivot) {
    if (object.GetComponent<Canvas>() != nullptr) return;  // a canvas is always the whole frame
    for (const auto& childPtr : object.children()) {
        GameObject& child = *childPtr;
        if (child.GetComponent<Canvas>() != nullptr) continue;
        auto* rect = child.GetComponent<RectTransform>();
        if (!rect) {
            // A plain object mirrors its parent's rectangle and keeps its own local position.
            KeepChildrenAnchored(child, oldSize, oldPivot, newSize, newPivot);
            continue;
        }
        const Vector2 position =
            XY(child.transform().localPosition()) - rect->AnchorReference(oldSize, oldPivot);
        rect->SetLocalXY(rect->AnchorReference(newSize, newPivot) + position);
        const Vector2 childOld = rect->SizeIn(oldSize);
        const Vector2 childNew = rect->SizeIn(newSize);
        // The child's pivot has not changed, so its own children are affected only through its
        // size.
        if (!(childOld == childNew))
            KeepChildrenAnchored(child, childOld, rect->_pivot, childNew, rect->_pivot);
    }
}

void RectTransform::SetAnchorMin(Vector2 value) {
    ChangeLayout([&] { _anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    ChangeLayout([&] { _anchorMax = value; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    ChangeLayout([&] {
        _anchorMin = min;
        _anchorMax = max;
    });
}

// Keeping the anchored position means the rectangle shifts, not the pivot point: with coinciding
// anchors and a width of 100, going from 0.5 to 0 moves it 50 to the right.
void RectTransform::SetPivot(Vector2 value) {
    ChangeLayout([&] { _pivot = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    ChangeLayout([&] { _sizeDelta = value; });
}

void RectTransform::SetAnchorsAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                                      Vector2 sizeDelta) {
    SetAnchorsAndSize(anchorMin, anchorMax, _pivot, anchoredPosition, sizeDelta);
}

void RectTransform::SetAnchorsAndSize(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                                      Vector2 anchoredPosition, Vector2 sizeDelta) {
    // ChangeLayout restores the old anchored position, so the new one is set afterwards, against
    // the new anchors and pivot.
    ChangeLayout([&] {
        _anchorMin = anchorMin;
        _anchorMax = anchorMax;
        _pivot = pivot;
        _sizeDelta = sizeDelta;
    });
    SetAnchoredPosition(anchoredPosition);
}

// Margins of 10 left and 30 right with a central pivot give a sizeDelta of -40 and a position of
// 10 - 20 = -10. In a centred parent 200 wide that spans -90 to 70, the margins asked for.
void RectTransform::StretchToParent(float left, float top, float right, float bottom) {
    ChangeLayout([&] {
        _anchorMin = {0.f, 0.f};
        _anchorMax = {1.f, 1.f};
        _sizeDelta = {-(left + right), -(top + bottom)};
    });
    // Offsets of the pivot that put the corners at the margins.
    SetAnchoredPosition({left - (left + right) * _pivot.x, top - (top + bottom) * _pivot.y});
}

// Solves SizeIn for sizeDelta: 150 wide across a full stretch of 200 needs -50. A later resize of
// the parent still changes a stretched rectangle.
void RectTransform::SetSize(Vector2 size) {
    const Vector2 parentSize = ParentFrame().size;
    SetSizeDelta(size - Vector2::Scale(_anchorMax - _anchorMin, parentSize));
}

// The anchor area's own share cancels out, leaving only sizeDelta: 100 with a central pivot and
// position 0 gives -50 here and 50 for offsetMax.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

// Moves the top-left corner alone. Raising the offset by 10 takes 10 off sizeDelta and moves the
// pivot by 10 * (1 - pivot), which leaves offsetMax as it was.
void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - offsetMin();
    const Vector2 position = anchoredPosition();
    SetSizeDelta(_sizeDelta - change);
    SetAnchoredPosition(position + Vector2::Scale(change, Vector2::One() - _pivot));
}

// The mirror case: the pivot moves by its own fraction of the change, so offsetMin stays.
void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    const Vector2 position = anchoredPosition();
    SetSizeDelta(_sizeDelta + change);
    SetAnchoredPosition(position + Vector2::Scale(change, _pivot));
}

void UiFrame::ScreenCorners(Vector2 (&corners)[4]) const {
    const Rect local = LocalRect();
    corners[0] = localToScreen.Apply({local.xMin(), local.yMin()});
    corners[1] = localToScreen.Apply({local.xMax(), local.yMin()});
    corners[2] = localToScreen.Apply({local.xMax(), local.yMax()});
    corners[3] = localToScreen.Apply({local.xMin(), local.yMax()});
}

Rect UiFrame::ScreenBounds() const {
    Vector2 corners[4];
    ScreenCorners(corners);
    // Starting from a real corner keeps the screen origin out of the bounds.
    Vector2 min = corners[0];
    Vector2 max = corners[0];
    for (const Vector2& c : corners) {
        min = Vector2::Min(min, c);
        max = Vector2::Max(max, c);
    }
    return Rect::MinMax(min.x, min.y, max.x, max.y);
}

void RectTransform::GetScreenCorners(Vector2 (&corners)[4]) const { ResolveFrame().ScreenCorners(corners); }

Rect RectTransform::GetScreenRect() const { return ResolveFrame().ScreenBounds(); }

// On failure `local` is left untouched.
bool RectTransform::ScreenToLocalPoint(Vector2 screen, Vector2& local) const {
    Affine2D inverse;
    if (!ResolveFrame().localToScreen.Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

// Uses the parent's frame, so this rectangle's own scale, even 0, does not matter.
bool RectTransform::ScreenToParentPoint(Vector2 screen, Vector2& local) const {
    Affine2D inverse;
    if (!ParentFrame().localToScreen.Inverse(inverse)) return false;
    local = inverse.Apply(screen);
    return true;
}

// Testing in local space lets an upright rectangle check serve for rotated and scaled ones too.
bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    const UiFrame frame = ResolveFrame();
    Affine2D inverse;
    if (!frame.localToScreen.Inverse(inverse)) return false;
    return frame.LocalRect().Contains(inverse.Apply(screen));
}

Vector3 RectTransform::worldPosition() const {
    // The translation is where the local origin, the pivot, lands on screen.
    const Vector2 p = ResolveFrame().localToScreen.translation;
    return {p.x, p.y, 0.f};
}

void RectTransform::SetWorldPosition(Vector3 world) {
    Vector2 local;
    // Under a parent whose frame cannot be inverted, the object stays where it is.
    if (!ScreenToParentPoint({world.x, world.y}, local)) return;
    SetLocalXY(local);
}

}  // namespace engine
