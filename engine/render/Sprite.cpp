/*
 * Converts a sprite's pixel rectangle into texture coordinates and world units, with fallbacks for
 * a missing or empty texture and a non-positive pixelsPerUnit.
 */
#include "engine/render/Sprite.h"

#include "engine/render/Texture.h"

namespace engine {

Sprite::Sprite(Texture* wholeTexture) : texture(wholeTexture) {
    if (wholeTexture != nullptr)
        rect = Rect{0.f, 0.f, static_cast<float>(wholeTexture->width()),
                    static_cast<float>(wholeTexture->height())};
}

Rect Sprite::UvRect() const {
    if (texture == nullptr || texture->width() <= 0 || texture->height() <= 0)
        return Rect{0.f, 0.f, 1.f, 1.f};
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    // A 64 x 32 rect at (64, 32) in a 256 x 128 texture gives 0.25 for all four values.
    return Rect{rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

Vector2 Sprite::WorldSize() const {
    const float ppu = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    return Vector2{rect.width / ppu, rect.height / ppu};
}

}  // namespace engine
