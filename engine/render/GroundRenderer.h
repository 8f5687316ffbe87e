#pragma once

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;

// The ground: the horizontal plane at the object's world height (0 for an object at the origin),
// in the material's colour, seen out to the camera's far plane and cut at its near plane. It is
// drawn right after the sky, behind everything else.
class GroundRenderer : public Renderer {
public:
    GroundRenderer() : Renderer(Kind{.background = true, .namesState = true}) {}

    Material* material = nullptr;
    // Used while no material is set.
    Color color{0.36f, 0.55f, 0.27f, 1.f};

    Color EffectiveColor() const;
    void Collect(const RenderView& view, RenderSink& sink) const override;
    bool StateKey(RenderStateKey& key) const override;
};

}  // namespace engine
