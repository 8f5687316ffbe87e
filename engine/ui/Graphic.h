#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"

namespace engine {

class RectTransform;

// Something a canvas draws in its object's rectangle, and which the pointer can hit.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether the pointer can hit it. A hit graphic stops the pointer: nothing under it is hit.
    bool raycastTarget = true;

    // A multiplier that widgets set for their states (a button pressed or disabled) without touching
    // `color`, so colour tweens and state tints do not fight.
    Color tint() const { return _tint; }
    void SetTint(Color value) { _tint = value; }

    // The colour it draws with: color times tint, the alpha also times the groups' alpha.
    Color DrawColor(float groupAlpha) const {
        Color c = color * _tint;
        c.a *= groupAlpha;
        return c;
    }

    RectTransform* rectTransform() const;

    // Adds its drawing for the given placement (the canvas calls it in drawing order).
    virtual void Populate(DrawList& list, const UiNode& node) const = 0;
    // Whether a point of its local space (pivot at the origin) hits it: by default its rectangle.
    virtual bool HitsLocalPoint(Vector2 local, const UiFrame& frame) const {
        return frame.LocalRect().Contains(local);
    }

private:
    Color _tint = Color::White();
};

}  // namespace engine
