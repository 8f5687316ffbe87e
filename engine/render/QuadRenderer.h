#pragma once

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;

// A flat textured rectangle in the object's local x-y plane (backdrops, surroundings): `size`
// world units times lossyScale, its pivot on the object's position. Colour: the material's colour
// times `color`; texture: the material's main texture (flat colour without one).
class QuadRenderer : public Renderer {
public:
    static constexpr int kCells = 4;  // the quad is drawn as kCells x kCells cells

    QuadRenderer() : Renderer(Kind{.namesState = true}) {}

    Vector2 size{1.f, 1.f};
    Vector2 pivot{0.5f, 0.5f};        // fraction of the size: x from the left, y from the bottom
    Rect uvRect{0.f, 0.f, 1.f, 1.f};  // part of the texture shown, 0..1, y down
    Material* material = nullptr;
    Color color{1.f, 1.f, 1.f, 1.f};

    void Collect(const RenderView& view, RenderSink& sink) const override;
    bool WorldBounds(const RenderView& view, Vector3& center, float& radius) const override;
    bool StateKey(RenderStateKey& key) const override;

private:
    Color Tint() const;
};

}  // namespace engine
