#pragma once

#include <algorithm>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/ReferenceFrame.h"

namespace engine::sdl {

// Where the 1920x1080 reference frame sits in a surface of another size: scaled uniformly to fit
// and centred, with bars on the two remaining sides.
struct Letterbox {
    float scale = 1.f;  // surface pixels per reference pixel
    float offsetX = 0.f;
    float offsetY = 0.f;

    static Letterbox Fit(float surfaceWidth, float surfaceHeight) {
        Letterbox box;
        if (!(surfaceWidth > 0.f) || !(surfaceHeight > 0.f)) return box;
        box.scale = std::min(surfaceWidth / kReferenceWidth, surfaceHeight / kReferenceHeight);
        box.offsetX = (surfaceWidth - kReferenceWidth * box.scale) * 0.5f;
        box.offsetY = (surfaceHeight - kReferenceHeight * box.scale) * 0.5f;
        return box;
    }

    Vector2 ToSurface(Vector2 reference) const {
        return Vector2{offsetX + reference.x * scale, offsetY + reference.y * scale};
    }
    Vector2 ToReference(Vector2 surface) const {
        return Vector2{(surface.x - offsetX) / scale, (surface.y - offsetY) / scale};
    }
    // The frame's area in surface pixels.
    Rect FrameRect() const {
        return Rect{offsetX, offsetY, kReferenceWidth * scale, kReferenceHeight * scale};
    }
};

}  // namespace engine::sdl
