/*
 * Keeps the list of enabled canvases and walks a canvas's object tree for two purposes, drawing
 * and hit testing. Both use the same walk, so what is drawn last is also what is hit first.
 * Enabling adds a canvas to the list and the overlay drawers, and disabling takes it out of both.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// A function-local static is built on first use, so the list exists however early the first canvas
// is enabled.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

// The first serial is 1, so the initial 0 of a canvas marks one that has never been enabled.
uint64_t NextEnableSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases(); }

void Canvas::Awake() {
    // A root canvas's Transform sits at the frame's centre, where its rectangle's pivot is, so the
    // Transform world positions of its widgets agree with their screen positions.
    if (gameObject().parent() == nullptr) {
        // For the 1920x1080 reference size this is (960, 540, 0).
        transform().SetLocalPosition({kReferenceSize.x * 0.5f, kReferenceSize.y * 0.5f, 0.f});
        transform().SetLocalRotation(Quaternion::Identity());
        transform().SetLocalScale(Vector3::One());
    }
}

void Canvas::OnEnable() {
    auto& canvases = EnabledCanvases();
    // The search keeps a canvas from being listed twice. OnDisable removes the entry, so a canvas
    // enabled again goes to the end, in step with its fresh serial.
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.push_back(this);
    _enableSerial = NextEnableSerial();
    OverlayDrawer::Register(this);
}

void Canvas::OnDisable() {
    auto& canvases = EnabledCanvases();
    canvases.erase(std::remove(canvases.begin(), canvases.end(), this), canvases.end());
    OverlayDrawer::Unregister(this);
}

void Canvas::DrawOverlay(DrawList& list) {
    Walk([&](GameObject& object, const UiNode& node) {
        for (size_t i = 0; i < object.components().size(); ++i) {
            // One object may carry several graphics; they are populated in component order, so a
            // later one lands over an earlier one.
            const auto* graphic = ComponentCast<const Graphic>(object.components()[i].get());
            if (graphic && graphic->enabled()) graphic->Populate(list, node);
        }
    });
}

Graphic* Canvas::Raycast(Vector2 screen) const {
    Graphic* topmost = nullptr;
    Walk([&](GameObject& object, const UiNode& node) {
        if (!node.blocksRaycasts) return;
        // The inverse is worked out at most once per object, and only when an enabled raycast
        // target is found. A frame scaled to zero has no inverse, so its graphics cannot be hit.
        Affine2D inverse;
        bool inverted = false;
        bool invertible = false;
        for (const auto& component : object.components()) {
            auto* graphic = ComponentCast<Graphic>(component.get());
            if (!graphic || !graphic->enabled() || !graphic->raycastTarget) continue;
            if (!inverted) {
                invertible = node.frame.localToScreen.Inverse(inverse);
                inverted = true;
            }
            // Drawn later means drawn on top: the last hit of the walk wins.
            if (invertible && graphic->HitsLocalPoint(inverse.Apply(screen), node.frame)) topmost = graphic;
        }
    });
    return topmost;
}

Canvas* Canvas::Of(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // The nearest canvas decides. When it is disabled the climb ends with nullptr instead of
        // trying an outer canvas, because the outer walk skips objects with a canvas of their own.
        if (Canvas* canvas = o->GetComponent<Canvas>())
            return canvas->isActiveAndEnabled() ? canvas : nullptr;
    }
    return nullptr;
}

}  // namespace engine
