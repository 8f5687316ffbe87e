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
    // Positions are world points when set, else points in the object's own space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    float minScreenWidth = 1.5f;  // reference pixels; 0 draws the true width however thin
    Material* material = nullptr;
    Color startColor{1.f, 1.f, 1.f, 1.f};

    int positionCount() const { return _count; }
    // Positions added by a larger count start at the origin.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) is ignored (GetPosition gives zero) and logged.
    void SetPosition(int index, Vector3 position) {
        if (index < 0 || index >= _count) return ReportOutOfRange("SetPosition", index);
        positions()[index] = position;
    }
    Vector3 GetPosition(int index) const {
        if (index < 0 || index >= _count) {
            ReportOutOfRange("GetPosition", index);
            return Vector3::Zero();
        }
        return positions()[index];
    }

    Color EffectiveColor() const;
    void Collect(const RenderView& view, RenderSink& sink) const override;
    bool WorldBounds(const RenderView& view, Vector3& center, float& radius) const override;

private:
    // A string of a few points (most are one segment) keeps them in the renderer itself, so reading or
    // moving them touches no other memory; a longer one keeps them all in `_spilled`.
    static constexpr int kInlinePositions = 2;

    Vector3* positions() { return _count <= kInlinePositions ? _inline : _spilled.data(); }
    const Vector3* positions() const { return _count <= kInlinePositions ? _inline : _spilled.data(); }
    void ReportOutOfRange(const char* operation, int index) const;

    int _count = 2;
    Vector3 _inline[kInlinePositions] = {};
    std::vector<Vector3> _spilled;
};

}  // namespace engine
