#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;

// A string of straight segments through its positions, drawn as camera-facing strips whose world
// width runs from startWidth at the first position to endWidth at the last (times
// widthMultiplier), but never thinner on screen than minScreenWidth reference pixels, so a far
// string stays an unbroken line. Colour: the material's colour times startColor; the material's
// main texture, if any, is stretched along each segment.
class LineRenderer : public Renderer {
public:
    LineRenderer();

    // Positions are world points when set, else points in the object's own space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    float minScreenWidth = 1.5f;  // reference pixels; 0 draws the true width however thin
    Material* material = nullptr;
    Color startColor{1.f, 1.f, 1.f, 1.f};

    int positionCount() const { return static_cast<int>(_positions.size()); }
    // Positions added by a larger count start at the origin.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) is ignored (GetPosition gives zero) and logged.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;

    Color EffectiveColor() const;
    void Collect(const RenderView& view, RenderSink& sink) const override;
    bool WorldBounds(const RenderView& view, Vector3& center, float& radius) const override;

private:
    std::vector<Vector3> _positions;
};

}  // namespace engine
