#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/ReferenceFrame.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Graphic;

// What a canvas walk knows about one object: where it sits and what its groups say.
struct UiNode {
    UiFrame frame;
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// A screen-space overlay canvas: its object's subtree is the UI drawn over the 3D world, at the
// reference resolution of 1920x1080, scaled to the window by the backend.
//
// While enabled on an active object the canvas is an overlay of the frame; canvases draw in ascending
// `sortingOrder`, and those of equal order in the order they were enabled. Within a canvas the tree
// draws in hierarchy order: an object over its parent, a later sibling over an earlier one. A nested
// object with a Canvas of its own is left to that canvas (a disabled nested canvas hides its subtree).
// A root canvas puts its Transform at the frame's centre, unturned and unscaled, where its rectangle's
// pivot is: the Transform world positions of its widgets are then their screen positions.
class Canvas : public Component, public OverlayDrawer {
public:
    static constexpr Vector2 kReferenceSize{static_cast<float>(kReferenceWidth),
                                            static_cast<float>(kReferenceHeight)};

    int sortingOrder = 0;

    int overlayOrder() const override { return sortingOrder; }
    void DrawOverlay(DrawList& list) override;

    // The topmost graphic of this canvas under a screen point that takes raycasts: enabled, on an
    // active object, a raycast target, not below a group that lets the pointer through.
    Graphic* Raycast(Vector2 screen) const;

    // Visits every active object of this canvas's tree in drawing order with its node state:
    // visit(GameObject&, const UiNode&).
    template <class Visit>
    void Walk(Visit&& visit) const {
        WalkFrom(gameObject(), RectTransform::CanvasFrame(), UiNode{}, visit);
    }

    // Canvases enabled on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& Enabled();
    // Grows with every enabling: of two canvases with equal order, the one enabled later draws on top.
    uint64_t enableSerial() const { return _enableSerial; }
    // Whether this canvas draws over `other` (and so takes the pointer first).
    bool DrawsOver(const Canvas& other) const {
        return sortingOrder != other.sortingOrder ? sortingOrder > other.sortingOrder
                                                  : _enableSerial > other._enableSerial;
    }

    // The enabled canvas whose tree holds the object, or nullptr.
    static Canvas* Of(const GameObject& object);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class Visit>
    static void WalkFrom(GameObject& object, const UiFrame& frame, UiNode parentNode, Visit& visit) {
        UiNode node = parentNode;
        node.frame = frame;
        for (const auto& component : object.components()) {
            const auto* group = ComponentCast<const CanvasGroup>(component.get());
            if (!group || !group->enabled()) continue;
            node.alpha *= group->alpha;
            node.interactable = node.interactable && group->interactable;
            node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
        }
        visit(object, node);
        for (size_t i = 0; i < object.children().size(); ++i) {
            GameObject& child = *object.children()[i];
            if (!child.activeSelf() || child.GetComponent<Canvas>() != nullptr) continue;
            WalkFrom(child, RectTransform::ChildFrame(frame, child), node, visit);
        }
    }

    uint64_t _enableSerial = 0;
};

}  // namespace engine
