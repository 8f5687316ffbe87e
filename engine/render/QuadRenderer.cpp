#include "engine/render/QuadRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

void QuadRenderer::Collect(const RenderView&, RenderSink& sink) const {
    const Transform& t = transform();
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    const Vector3 scale = t.lossyScale();
    const float w = size.x * scale.x;
    const float h = size.y * scale.y;
    const float left = -pivot.x * w, right = (1.f - pivot.x) * w;
    const float bottom = -pivot.y * h, top = (1.f - pivot.y) * h;
    const Color tint = (material != nullptr ? material->color : Color::White()) * color;

    RenderQuad quad;
    quad.texture = material != nullptr ? material->mainTexture : nullptr;
    quad.sortPoint = position;
    const Vector3 local[4] = {{left, top, 0.f}, {right, top, 0.f}, {right, bottom, 0.f}, {left, bottom, 0.f}};
    const float u0 = uvRect.x, u1 = uvRect.x + uvRect.width, v0 = uvRect.y, v1 = uvRect.y + uvRect.height;
    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) quad.corners[i] = RenderVertex{position + rotation * local[i], uvs[i], tint};
    sink.AddQuad(quad);
}

}  // namespace engine
