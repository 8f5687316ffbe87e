#include "engine/render/GroundRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace engine {

Color GroundRenderer::EffectiveColor() const { return material != nullptr ? material->color : color; }

bool GroundRenderer::StateKey(RenderStateKey& key) const {
    key.Add(transform().worldVersion());
    key.Add(EffectiveColor());
    return true;
}

void GroundRenderer::Collect(const RenderView& view, RenderSink& sink) const {
    const float height = transform().position().y;
    // A square around the camera wide enough to hold everything within the far plane; the frame
    // builder clips it to the view.
    const float reach = view.farClipPlane * 2.f;
    const float cx = view.cameraPosition.x;
    const float cz = view.cameraPosition.z;
    const Color c = EffectiveColor();

    RenderQuad quad;
    quad.texture = nullptr;
    quad.sortPoint = Vector3{cx, height, cz};
    quad.corners[0] = RenderVertex{{cx - reach, height, cz + reach}, {0.f, 0.f}, c};
    quad.corners[1] = RenderVertex{{cx + reach, height, cz + reach}, {1.f, 0.f}, c};
    quad.corners[2] = RenderVertex{{cx + reach, height, cz - reach}, {1.f, 1.f}, c};
    quad.corners[3] = RenderVertex{{cx - reach, height, cz - reach}, {0.f, 1.f}, c};
    sink.AddQuad(quad);
}

}  // namespace engine
