#pragma once

#include "engine/core/Asset.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class Texture;

// A picture cut from a texture.
//   rect           pixels of the texture, origin at its top-left corner, y down
//   pivot          the sprite's origin as a fraction of rect: x from the left, y from the bottom
//                  ((0.5, 0.5) is the centre, (0.5, 0) the middle of the bottom edge)
//   pixelsPerUnit  texture pixels per world unit when the sprite is drawn in the 3D world
class Sprite : public Asset {
public:
    Sprite() = default;
    // The whole texture.
    explicit Sprite(Texture* wholeTexture);
    Sprite(Texture* texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.f)
        : texture(texture), rect(rect), pivot(pivot), pixelsPerUnit(pixelsPerUnit) {}

    Texture* texture = nullptr;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;

    // Nine-slice insets in texture pixels from rect's edges. A UI image keeps the corners at their
    // size and stretches the edges along their length and the middle both ways, so a small picture
    // can cover a large panel. All zero (the default): the sprite stretches as a whole.
    struct Border {
        float left = 0.f;
        float top = 0.f;
        float right = 0.f;
        float bottom = 0.f;
    };
    Border border;
    bool sliced() const {
        return border.left > 0.f || border.top > 0.f || border.right > 0.f || border.bottom > 0.f;
    }

    // rect in texture coordinates (0..1, y down); the unit rectangle without a texture.
    Rect UvRect() const;
    // Size in world units at scale 1.
    Vector2 WorldSize() const;
};

}  // namespace engine
