#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Sprite;

// Draws a sprite as a flat quad in the object's local x-y plane, facing along its forward axis.
// World size = sprite pixels / pixelsPerUnit * lossyScale; the sprite's pivot sits on the
// object's position. No sprite: nothing is drawn.
class SpriteRenderer : public Renderer {
public:
    Sprite* sprite = nullptr;
    Color color{1.f, 1.f, 1.f, 1.f};
    bool flipX = false;
    bool flipY = false;

    void Collect(const RenderView& view, RenderSink& sink) const override;
    bool WorldBounds(const RenderView& view, Vector3& center, float& radius) const override;
};

}  // namespace engine
