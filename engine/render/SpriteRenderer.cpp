/*
 * Emits a sprite as a single world-space quad and gives the sphere that bounds it. Both methods
 * work from the sprite's WorldSize, its pivot and the object's lossy scale, so a change to the
 * placement in one must be matched in the other, or visible sprites could be culled.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

bool SpriteRenderer::WorldBounds(const RenderView&, Vector3& center, float& radius) const {
    // Without a sprite there are no bounds, so the renderer is still collected, and Collect emits
    // nothing.
    if (sprite == nullptr) return false;
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector2 size = sprite->WorldSize();
    const float width = size.x * scale.x;
    const float height = size.y * scale.y;
    const Vector3 middle{(0.5f - sprite->pivot.x) * width, (0.5f - sprite->pivot.y) * height, 0.f};
    center = t.position();
    // A picture pivoted on its middle (most are) is centred on its position whichever way it is turned,
    // so culling it needs no world rotation: an off-screen one leaves it unworked-out.
    if (middle.x != 0.f || middle.y != 0.f) center = center + t.rotation() * middle;
    // Half the diagonal reaches the corners at any rotation, and squaring drops the sign of a
    // negative scale.
    radius = 0.5f * std::sqrt(width * width + height * height);
    return true;
}

void SpriteRenderer::Collect(const RenderView&, RenderSink& sink) const {
    if (sprite == nullptr) return;
    const Transform& t = transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    const Vector2 size = sprite->WorldSize();
    // A 200 x 100 pixel sprite at 100 pixels per unit, scale 1 and pivot (0.5, 0) gives left -1,
    // right 1, bottom 0 and top 1.
    const float left = -sprite->pivot.x * size.x * scale.x;
    const float right = (1.f - sprite->pivot.x) * size.x * scale.x;
    const float bottom = -sprite->pivot.y * size.y * scale.y;
    const float top = (1.f - sprite->pivot.y) * size.y * scale.y;

    const Rect uv = sprite->UvRect();
    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
    // Flipping swaps texture coordinates only, so the corners and the pivot stay where they are.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);

    RenderQuad quad;
    quad.texture = sprite->texture;
    quad.sortPoint = position;
    const Vector3 local[4] = {{left, top, 0.f}, {right, top, 0.f}, {right, bottom, 0.f}, {left, bottom, 0.f}};
    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) quad.corners[i] = RenderVertex{position + rotation * local[i], uvs[i], color};
    sink.AddQuad(quad);
}

}  // namespace engine
